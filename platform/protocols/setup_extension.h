// What the graphical setup offers to the board's other drivers while it runs.
#pragma once

#include "platform/uefi/hii.h"

// Signalled at every entry into setup, once the protocol's data is there.
inline constexpr EFI_GUID ZELT_SETUP_EXTENSION_READY_EVENT_GUID =
    "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

// A variable as it is being edited.
struct EDITED_VARIABLE {
  uint8_t* buffer;
  uint64_t size;
};

// A variable's description, as in the setup-data section.
struct SETUP_VARIABLE_RECORD {
  static constexpr uint32_t kSkipStoreWrite = 0x2;
  static constexpr uint32_t kReadFromCache = 0x4;
  static constexpr uint32_t kEfiVarStore = 0x1000;
  static constexpr uint32_t kNameValue = 0x2000;

  EFI_GUID guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varStoreId;
  uint32_t flags;
  EFI_STRING_ID nameId;
  EFI_HII_HANDLE hiiHandle;
  uint16_t size;
};
static_assert(offsetof(SETUP_VARIABLE_RECORD, hiiHandle) == 112 &&
              sizeof(SETUP_VARIABLE_RECORD) == 128);

// Both belong to setup, and are null when it is not running.
struct SETUP_DATA_POINTERS {
  EDITED_VARIABLE* values;
  // A 32-bit count, then as many 32-bit offsets, from here, of SETUP_VARIABLE_RECORDs.
  const uint32_t* variables;
};

struct HII_MESSAGE_RECORD {
  uint16_t reserved0;
  EFI_STRING_ID title;
  EFI_HII_HANDLE strings;
  EFI_STRING_ID text;
};
static_assert(offsetof(HII_MESSAGE_RECORD, text) == 16 && sizeof(HII_MESSAGE_RECORD) == 24);

enum class ProfileOperation : uint64_t { Load = 0, Save = 1 };

enum class ProfileResult : int64_t {
  Done = 0,
  Damaged = -1,
  OtherPlatform = -2,
  OtherProcessorFamily = -3,
  OtherControlVersion = -4,
  Failed = -5,
};

// Load is given a file's bytes to check and apply; Save gives a pool buffer of those to write.
using ProfileCallback = ProfileResult (*)(ProfileOperation operation, size_t* size, void** buffer);

struct SetupExtensionProtocol {
  static constexpr EFI_GUID kGuid = "F7215DB8-39AC-4E60-8B47-C0D96E28A1F3"_guid;
  static constexpr uint8_t kMessageBoxFailed = 255;

  EFI_STATUS (*GetSetupData)(SETUP_DATA_POINTERS* data);
  // These two reach the stores, by variable index. The caller frees what it gets.
  EFI_STATUS (*SetSetupVariable)(uint32_t index, const void* data, size_t size);
  void* (*GetSetupVariable)(uint32_t index, size_t* size);
  // The button that was chosen.
  uint8_t (*ShowHiiMessageBox)(const HII_MESSAGE_RECORD* message, uint8_t type);
  // The very bytes that setup edits and will save.
  EFI_STATUS (*FindSetupVariable)(const char16_t* name, const EFI_GUID* guid, void** buffer,
                                  size_t* size);
  // Not 0 while an edit box delivers its value.
  uint64_t (*GetGuiBusyState)();
  uint64_t (*Reserved)();
  EFI_STATUS (*ShowEditBoxFromProtocol)(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                        EFI_STRING_ID text, char16_t* buffer, size_t length);
  EFI_STATUS (*LaunchUserProfile)(ProfileCallback callback);
  void (*LoadStandardDefaults)();
};
static_assert(offsetof(SetupExtensionProtocol, LoadStandardDefaults) == 72);
