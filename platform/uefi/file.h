// File systems and their files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

// For SetPosition: the end of the file.
inline constexpr uint64_t kEndOfFilePosition = UINT64_MAX;

// Also what Read gives for each entry of a directory.
struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;  // of this record, the name and its terminator included
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[1];
};
static_assert(offsetof(EFI_FILE_INFO, FileName) == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = "09576E93-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;  // of this record, the label and its terminator included
  BOOLEAN ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[1];
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*Open)(Self* self, Self** file, const char16_t* name, uint64_t mode,
                     uint64_t attributes);
  EFI_STATUS (*Close)(Self* self);
  EFI_STATUS (*Delete)(Self* self);  // closes the file as well
  EFI_STATUS (*Read)(Self* self, size_t* size, void* buffer);
  EFI_STATUS (*Write)(Self* self, size_t* size, const void* buffer);
  EFI_STATUS (*GetPosition)(Self* self, uint64_t* position);
  EFI_STATUS (*SetPosition)(Self* self, uint64_t position);
  EFI_STATUS (*GetInfo)(Self* self, const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS (*SetInfo)(Self* self, const EFI_GUID* type, size_t size, const void* buffer);
  EFI_STATUS (*Flush)(Self* self);
};
static_assert(offsetof(EFI_FILE_PROTOCOL, Flush) == 80);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};
