// Serves the numbered images of the skin.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID ZELT_GUI_IMAGE_PACKAGE_GUID = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// Every member takes the package's GUID first, not the interface. Images come back encoded, in
// pool that the caller frees, and only from a loaded package.
struct VendorImageProtocol {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* Reserved[16];
  EFI_STATUS (*LoadPackage)(const EFI_GUID* package);
  EFI_STATUS (*GetImage)(const EFI_GUID* package, uint32_t number, void** data, size_t* size);
  EFI_STATUS (*ReleasePackage)(const EFI_GUID* package);
  // Frame `index` of an animation; `number` is that frame's own image number.
  EFI_STATUS (*GetFrame)(const EFI_GUID* package, uint32_t number, uint32_t animation,
                         uint32_t index, void** data, size_t* size);
};
static_assert(offsetof(VendorImageProtocol, LoadPackage) == 0x80);
static_assert(offsetof(VendorImageProtocol, ReleasePackage) == 0x90);
static_assert(offsetof(VendorImageProtocol, GetFrame) == 0x98);
