// Finds files and sections in a firmware image that lies in memory and is not to be trusted.
#pragma once

#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/firmware_volume.h"

struct FFS_FILE {
  EFI_FV_FILETYPE type;
  ByteView data;  // without the header
};

// What is found lies in the image, or in unpacked data that lasts as long as the search object.
// Sections are given without their header.
class CVolumeSearch {
 public:
  // Looks through every volume of the image, and through the volumes inside their files.
  EFI_STATUS FindFvFile(ByteView image, const EFI_GUID& name, FFS_FILE& file);
  // In the file of that name.
  EFI_STATUS FindFfsSection(ByteView image, const EFI_GUID& name, EFI_SECTION_TYPE type,
                            ByteView& section);
  // In a run of sections.
  EFI_STATUS FindFfsSection(ByteView sections, EFI_SECTION_TYPE type, ByteView& section);

 private:
  static constexpr size_t kMaxDepth = 12;
  // For all that one search unpacks: twice the largest flash chip.
  static constexpr size_t kUnpackBudget = 64 << 20;

  EFI_STATUS FindInVolume(ByteView volume, const EFI_GUID& name, FFS_FILE& file);
  EFI_STATUS DecompressSection(ByteView body, EFI_SECTION_TYPE type, ByteView& section);
  EFI_STATUS UnpackStandard(ByteView packed, Buffer& unpacked);
  EFI_STATUS UnpackLzma(ByteView packed, Buffer& unpacked);
  EFI_STATUS Allocate(uint64_t size, Buffer& buffer);
  EFI_STATUS FindInUnpacked(Buffer unpacked, EFI_SECTION_TYPE type, ByteView& section);

  std::vector<Buffer> unpacked_;
  size_t depth_ = 0;
  size_t budget_ = kUnpackBudget;
};
