// What the firmware offers for unpacking the sections of a firmware file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// Types of a compression section.
inline constexpr uint8_t EFI_NOT_COMPRESSED = 0;
inline constexpr uint8_t EFI_STANDARD_COMPRESSION = 1;

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS (*GetInfo)(Self* self, const void* source, uint32_t sourceSize,
                        uint32_t* destinationSize, uint32_t* scratchSize);
  EFI_STATUS (*Decompress)(Self* self, const void* source, uint32_t sourceSize, void* destination,
                           uint32_t destinationSize, void* scratch, uint32_t scratchSize);
};

// Installed under the section-definition GUID that it understands.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  // `output` is a pool block, which the caller frees.
  EFI_STATUS (*ExtractSection)(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self,
                               const void* section, void** output, size_t* outputSize,
                               uint32_t* authenticationStatus);
};
