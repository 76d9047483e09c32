// Firmware volumes: their stored format and the protocols that read them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// Volumes

inline constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F;  // "_FVH"
inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM2_GUID =
    "8C8CE578-8A3D-4F1C-9935-896185C32DD3"_guid;
inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM3_GUID =
    "5473C07A-3DCB-4DCA-BD6F-1E9689E7349A"_guid;

using EFI_FVB_ATTRIBUTES_2 = uint32_t;
inline constexpr EFI_FVB_ATTRIBUTES_2 EFI_FVB2_MEMORY_MAPPED = 0x400;
inline constexpr EFI_FVB_ATTRIBUTES_2 EFI_FVB2_ERASE_POLARITY = 0x800;

// Followed by the block map, which ends with a zero entry.
struct EFI_FIRMWARE_VOLUME_HEADER {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  EFI_FVB_ATTRIBUTES_2 Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature) == 40);
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};

struct EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};

// Files, each on an 8-byte boundary of its volume

using EFI_FV_FILETYPE = uint8_t;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

// The file's size is a 64-bit number that follows the header.
inline constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;

struct EFI_FFS_FILE_HEADER {
  EFI_GUID Name;
  uint16_t IntegrityCheck;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  uint8_t Size[3];  // this header included
  uint8_t State;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

// The value of a three-byte Size field.
constexpr uint32_t ReadSize24(const uint8_t (&size)[3]) {
  return size[0] | size[1] << 8 | size[2] << 16;
}

// Sections, each on a 4-byte boundary of its file

using EFI_SECTION_TYPE = uint8_t;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_ALL = 0x00;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

// As a section's Size: the real size is a 32-bit number that follows the header.
inline constexpr uint32_t kExtendedSectionSize = 0xFFFFFF;

struct EFI_COMMON_SECTION_HEADER {
  uint8_t Size[3];  // this header included
  EFI_SECTION_TYPE Type;
};

using EFI_FV_FILE_ATTRIBUTES = uint32_t;

// In ReadFile and ReadSection a null *buffer asks for a pool block, which the caller frees.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;
  using Self = const EFI_FIRMWARE_VOLUME2_PROTOCOL;

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS (*ReadFile)(Self* self, const EFI_GUID* name, void** buffer, size_t* size,
                         EFI_FV_FILETYPE* type, EFI_FV_FILE_ATTRIBUTES* attributes,
                         uint32_t* authenticationStatus);
  EFI_STATUS (*ReadSection)(Self* self, const EFI_GUID* name, EFI_SECTION_TYPE type,
                            size_t instance, void** buffer, size_t* size,
                            uint32_t* authenticationStatus);
  void* WriteFile;
  // `key` is KeySize bytes, zeroed to start the walk.
  EFI_STATUS (*GetNextFile)(Self* self, void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                            EFI_FV_FILE_ATTRIBUTES* attributes, size_t* size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};
static_assert(offsetof(EFI_FIRMWARE_VOLUME2_PROTOCOL, ParentHandle) == 56);

struct EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"_guid;
  using Self = const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL;

  EFI_STATUS (*GetAttributes)(Self* self, EFI_FVB_ATTRIBUTES_2* attributes);
  void* SetAttributes;
  EFI_STATUS (*GetPhysicalAddress)(Self* self, EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS (*GetBlockSize)(Self* self, uint64_t lba, size_t* blockSize, size_t* blockCount);
  EFI_STATUS (*Read)(Self* self, uint64_t lba, size_t offset, size_t* size, uint8_t* buffer);
  void* Write;
  void* EraseBlocks;
  EFI_HANDLE ParentHandle;
};
