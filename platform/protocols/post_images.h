// The pictures of the POST screen: BMP or baseline JPEG files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// Firmware-volume files, each with the picture as its raw section.
inline constexpr EFI_GUID BOOT_LOGO_FILE_GUID = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
inline constexpr EFI_GUID POST_SCREEN_IMAGE_FILE_GUID = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
inline constexpr EFI_GUID ZELT_FULL_SCREEN_LOGO_FILE_GUID =
    "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;

// Further pictures for the logo screen, from any driver.
struct EFI_OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5D0C6B0E-7F41-4B8A-9C57-2E63A1D4F809"_guid;

  // Fails past the last picture. The file is pool that the caller frees. `placement` is as for
  // DrawQuietBootText.
  EFI_STATUS (*GetImage)(EFI_OEM_BADGING_PROTOCOL* self, uint32_t instance, uint8_t** image,
                         size_t* size, uint32_t* placement, size_t* x, size_t* y);
};
