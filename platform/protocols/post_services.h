// The driver's service table for the rest of the firmware, and the table of a component that
// wants to draw the dialogs in its place.
#pragma once

#include <cstddef>

#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/system_table.h"
#include "platform/uefi/types.h"

// A hot key offered to a box or a menu item, or the key that closed a box.
struct KEY_HOT {
  uint16_t scanCode;
  char16_t unicodeChar;
  uint32_t shiftState;

  bool operator==(const KEY_HOT&) const = default;
};
static_assert(sizeof(KEY_HOT) == 8);

// The type byte of a message box: one button row, or-ed with one justification.
namespace MessageBoxType {
constexpr uint8_t kNoButtons = 0;
constexpr uint8_t kOk = 1;
constexpr uint8_t kOkCancel = 2;
constexpr uint8_t kYesNo = 3;
constexpr uint8_t kCustom = 4;
constexpr uint8_t kProgress = 5;
constexpr uint8_t kButtonMask = 0x0F;

constexpr uint8_t kCentred = 0x00;
constexpr uint8_t kLeft = 0x10;
constexpr uint8_t kRight = 0x20;
}  // namespace MessageBoxType

constexpr uint16_t kMaxMessageBoxButtons = 4;

// In the flags of ShowMessageBoxEx; the other bits choose the colours.
constexpr uint32_t kMessageBoxClearScreen = 0x1000;

enum class ProgressBoxAction : uint8_t { Open = 1, Update = 2, Close = 3 };

enum class PostMenuItemState : uint8_t {
  Selectable = 0,
  Greyed = 1,
  HiddenCommand = 2,  // Not shown; its hot key runs its callback.
  HiddenExit = 3,     // Not shown; its hot key ends the menu.
};

constexpr bool IsShownMenuItem(PostMenuItemState state) {
  return state != PostMenuItemState::HiddenCommand && state != PostMenuItemState::HiddenExit;
}

struct POST_MENU_ITEM {
  uint16_t stringId;  // 0 is a separator line.
  uint16_t reserved1;
  KEY_HOT hotKey;  // All zero: none.
  uint32_t reserved2;
  void (*callback)(uint64_t userData, void* menu, uint16_t* index);
  uint64_t userData;
  PostMenuItemState state;
  uint8_t reserved3[7];
};
static_assert(offsetof(POST_MENU_ITEM, hotKey) == 4);
static_assert(offsetof(POST_MENU_ITEM, callback) == 16);
static_assert(offsetof(POST_MENU_ITEM, state) == 32);
static_assert(sizeof(POST_MENU_ITEM) == 40);

// An item with this string id is a placeholder that keeps its index but is never shown.
constexpr uint16_t kHiddenMenuItemId = 1;

// Any other value lets every character through.
enum class TextEntryType : uint8_t { Any, Digits, Letters, LettersAndDigits, Validated };

struct TEXT_ENTRY_ITEM {
  uint16_t promptId;
  uint8_t maxLength;
  TextEntryType type;
  uint8_t hidden;  // Non-zero: echo '*'.
  uint8_t reserved[3];
  char16_t* buffer;  // Receives the text; room for maxLength + 1 characters.
};
static_assert(offsetof(TEXT_ENTRY_ITEM, buffer) == 8);
static_assert(sizeof(TEXT_ENTRY_ITEM) == 16);

// Decides whether a field of type Validated, which holds `text` so far, takes `character`.
using TextEntryValidator = bool (*)(size_t field, size_t character, const char16_t* text);

// The members that both tables have.
namespace PostService {
using ShowMessageBox = EFI_STATUS (*)(const char16_t* title, const char16_t* text, uint8_t type,
                                      uint8_t* result);
using CreateProgressBar = EFI_STATUS (*)(size_t x, size_t y, size_t width, size_t height,
                                         size_t steps);
using UpdateProgressBar = EFI_STATUS (*)();
using GetPostStatus = uint32_t (*)();
using ShowInfoBox = EFI_STATUS (*)(const char16_t* title, const char16_t* text, size_t seconds,
                                   EFI_EVENT* event);
using ShowPostMenu = EFI_STATUS (*)(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                                    POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
using ShowMessageBoxEx = EFI_STATUS (*)(const char16_t* title, const char16_t* text,
                                        const char16_t* legend, uint32_t flags, uint8_t type,
                                        const uint16_t* buttons, uint16_t buttonCount,
                                        const KEY_HOT* hotKeys, uint16_t hotKeyCount,
                                        uint8_t* result, KEY_HOT* keyOut);
using ShowProgressBox = EFI_STATUS (*)(ProgressBoxAction action, const char16_t* title,
                                       const char16_t* text, const char16_t* legend, size_t percent,
                                       void** handle, KEY_HOT* keyOut);
using ShowTextEntryBox = EFI_STATUS (*)(EFI_HII_HANDLE handle, uint16_t titleId,
                                        TEXT_ENTRY_ITEM* items, uint16_t count,
                                        TextEntryValidator validator);
}  // namespace PostService

struct PostServicesProtocol {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;
  static constexpr size_t kAppendToLine = 1;  // The one mode of AppendPostMessage.

  EFI_STATUS (*RunPostFlow)();
  EFI_STATUS (*WritePostMessage)(const char16_t* text);
  EFI_STATUS (*AppendPostMessage)(const char16_t* text, size_t mode);
  EFI_STATUS (*DrawQuietBootText)(const char16_t* text, size_t x, size_t y, uint32_t placement,
                                  EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                  EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  PostService::ShowMessageBox ShowGraphicsMessageBox;
  EFI_STATUS (*ShowPostScreen)();
  EFI_STATUS (*SetTextCursor)(size_t column, size_t row);
  EFI_STATUS (*GetTextCursor)(size_t* column, size_t* row);
  PostService::CreateProgressBar CreateProgressBar;
  PostService::UpdateProgressBar UpdateProgressBar;
  PostService::GetPostStatus GetPostStatus;
  PostService::ShowInfoBox ShowInfoBox;
  EFI_STATUS (*SetTextAttribute)(uint8_t attribute);
  PostService::ShowPostMenu ShowPostMenu;
  PostService::ShowMessageBoxEx ShowMessageBoxEx;
  PostService::ShowProgressBox ShowProgressBox;
  EFI_STATUS (*GetTextAttribute)(uint8_t* attribute);
  PostService::ShowTextEntryBox ShowTextEntryBox;
};
static_assert(offsetof(PostServicesProtocol, ShowGraphicsMessageBox) == 4 * 8);
static_assert(offsetof(PostServicesProtocol, ShowPostMenu) == 13 * 8);
static_assert(sizeof(PostServicesProtocol) == 18 * 8);

// Installed by another component, never by this driver.
struct PostServicesOverrideProtocol {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

  PostService::ShowMessageBox ShowGraphicsMessageBox;
  PostService::CreateProgressBar CreateProgressBar;
  PostService::UpdateProgressBar UpdateProgressBar;
  PostService::GetPostStatus GetPostStatus;
  PostService::ShowInfoBox ShowInfoBox;
  PostService::ShowPostMenu ShowPostMenu;
  PostService::ShowMessageBoxEx ShowMessageBoxEx;
  PostService::ShowProgressBox ShowProgressBox;
  PostService::ShowTextEntryBox ShowTextEntryBox;
  EFI_STATUS (*ReadPassword)(char16_t* buffer, size_t maxLength, size_t column, size_t row);
  void (*DrawPasswordBox)(uint16_t titleId, size_t width, size_t* column, size_t* row);
  void (*ShowPasswordMessage)(size_t width, uint16_t stringId, size_t column, size_t row,
                              bool waitForEnter);
  EFI_STATUS (*Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
  void* reserved;
  // Shares one item of the driver's state; `set` is always 1.
  EFI_STATUS (*SetStateItem)(uint32_t item, uint8_t set, void* first, void* second);
  // `forSetup` is 0 at boot and 1 on entering setup. Returns the access level, 0 on failure.
  uint32_t (*CheckPassword)(uint32_t forSetup, size_t* attempts, size_t timeout);
};
static_assert(offsetof(PostServicesOverrideProtocol, ShowTextEntryBox) == 64);
static_assert(offsetof(PostServicesOverrideProtocol, Initialize) == 96);
static_assert(offsetof(PostServicesOverrideProtocol, CheckPassword) == 120);
