// The standard questions and warnings of setup.
#pragma once

#include <string_view>

#include "platform/uefi/hii.h"

struct MESSAGE_BOX_RECORD {
  EFI_STRING_ID titleId = 0;
  EFI_STRING_ID textId = 0;
  EFI_HII_HANDLE hiiHandle = nullptr;  // of both strings; null for the driver's own
};

extern const MESSAGE_BOX_RECORD kLoadPreviousValuesBox;
extern const MESSAGE_BOX_RECORD kLoadFailSafeDefaultsBox;
extern const MESSAGE_BOX_RECORD kLoadOptimizedDefaultsBox;
extern const MESSAGE_BOX_RECORD kSaveValuesBox;
extern const MESSAGE_BOX_RECORD kSaveAndExitBox;
extern const MESSAGE_BOX_RECORD kExitWithoutSavingBox;
extern const MESSAGE_BOX_RECORD kSaveAndResetBox;
extern const MESSAGE_BOX_RECORD kResetWithoutSavingBox;
extern const MESSAGE_BOX_RECORD kGeneralHelpBox;
extern const MESSAGE_BOX_RECORD kSaveUserDefaultsBox;
extern const MESSAGE_BOX_RECORD kRestoreUserDefaultsBox;
extern const MESSAGE_BOX_RECORD kInvalidPasswordBox;
extern const MESSAGE_BOX_RECORD kClearOldPasswordBox;
extern const MESSAGE_BOX_RECORD kClearOldBox;
extern const MESSAGE_BOX_RECORD kSecureBootLaunchBox;
extern const MESSAGE_BOX_RECORD kInvalidInputRangeBox;
extern const MESSAGE_BOX_RECORD kReservedBootOptionBox;
extern const MESSAGE_BOX_RECORD kSaveFailedBox;
extern const MESSAGE_BOX_RECORD kRestoreFailedBox;

// A box with one button, through the post-manager protocol, so in whichever front end is up.
// EFI_NOT_FOUND when that protocol is not installed.
EFI_STATUS ShowNotice(std::u16string_view title, std::u16string_view text);

// Tells of a limit that the forms exceed, in a box that closes by itself.
void ShowUnrecoverableError(const char16_t* text);
