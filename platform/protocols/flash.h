// Firmware updates. Every update carries the flash driver that knows how to write it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/capsule.h"

// The file of an image's volumes whose PE32 section is the flash driver.
inline constexpr EFI_GUID FLASH_DRIVER_FILE_GUID = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

inline constexpr EFI_GUID FIRMWARE_IMAGE_CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

// An outer capsule in which the operating system may hand the firmware capsule over. The variable
// `FwUpdCapGuid` names another.
inline constexpr EFI_GUID FIRMWARE_CAPSULE_WRAPPER_GUID =
    "67220B31-2ED1-47A2-9E1C-4E6319C43D8B"_guid;
inline constexpr EFI_GUID FW_UPD_CAP_GUID_VARIABLE_GUID =
    "B5E51C48-774B-426A-B67E-EDCC3F7476F8"_guid;
inline constexpr char16_t kCapsuleWrapperVariable[] = u"FwUpdCapGuid";

// What setup puts into the mode word before Validate and Write, and passes as their `flags`.
inline constexpr uint32_t kFlashUpdateMode = 0x40101;
inline constexpr uint32_t kFlashUpdateFlags = 16;

#pragma pack(push, 1)
struct FIRMWARE_CAPSULE_HEADER {
  EFI_CAPSULE_HEADER capsule;
  uint16_t imageOffset;
};

// The texts describe the image that was validated last; before that, the running firmware.
struct FLASH_INFO_BLOCK {
  uint8_t reserved0[0x19];
  const char* majorVersion;
  const char* minorVersion;
  uint8_t reserved29[8];
  const char* buildDate;
  uint8_t reserved39[4];
  uint32_t* mode;
  const uint32_t* progress;  // counts down while Write runs
  const char* model;
  const char* errorText;  // after a failed Write
};
#pragma pack(pop)
static_assert(offsetof(FIRMWARE_CAPSULE_HEADER, imageOffset) == 28);
static_assert(offsetof(FLASH_INFO_BLOCK, minorVersion) == 0x21);
static_assert(offsetof(FLASH_INFO_BLOCK, buildDate) == 0x31);
static_assert(offsetof(FLASH_INFO_BLOCK, mode) == 0x3D);
static_assert(offsetof(FLASH_INFO_BLOCK, errorText) == 0x55);

struct FlashProtocol {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;

  uint64_t reserved;
  FLASH_INFO_BLOCK* info;
  // `image` starts with a firmware capsule header that gives its size (firmware_capsule.h): the
  // update file's own, or one that setup put in front. Both return 0 on success.
  uint32_t (*Write)(const void* image, void (*onProgress)(), uint32_t flags);
  uint32_t (*Validate)(const void* image, void (*onProgress)(), uint32_t flags);
};
static_assert(offsetof(FlashProtocol, Validate) == 0x18);
