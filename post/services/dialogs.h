// The dialogs of the post-manager protocol, as this driver draws them. The protocol's members
// call these once they know that there is a console and no override.
#pragma once

#include "platform/protocols/post_services.h"

EFI_STATUS ShowGraphicsMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                                  uint8_t* result);

// Ends with a chosen button in `result`, or with one of the hot keys in `keyOut`. A box with
// neither buttons nor hot keys ends with any key. `buttons` are ids of the driver's own strings.
EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* legend,
                            uint32_t flags, uint8_t type, const uint16_t* buttons,
                            uint16_t buttonCount, const KEY_HOT* hotKeys, uint16_t hotKeyCount,
                            uint8_t* result, KEY_HOT* keyOut);

// Returns at once. The box goes away after `seconds`, or never when that is 0.
EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* text, size_t seconds,
                       EFI_EVENT* event);

// An update also waits 50 ms for a key, which goes into `keyOut`.
EFI_STATUS ShowProgressBox(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                           const char16_t* legend, size_t percent, void** handle, KEY_HOT* keyOut);

// `selection` follows the focused item. EFI_ABORTED when the menu was left without a choice.
EFI_STATUS ShowPostMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                        POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);

// The buffers are written only when the box is accepted; else EFI_ABORTED.
EFI_STATUS ShowTextEntryBox(EFI_HII_HANDLE handle, uint16_t titleId, TEXT_ENTRY_ITEM* items,
                            uint16_t count, TextEntryValidator validator);
