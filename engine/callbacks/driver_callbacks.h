// Calls to the driver that owns an interactive question.
//
// One edit is SaveOldQuestionValue (and SaveNewStringValue for a typed password), then the write
// into the edit cache, then CallQuestionCallback with Changing.
#pragma once

#include <string_view>

#include "engine/model/records.h"

enum class CallbackRequest : uint32_t {
  Changing = 1,  // followed by CHANGED unless the driver refuses
  Retrieve = 2,
  FormOpen = 3,
  FormClose = 4,
  DefaultStandard = 0x1000,
  DefaultManufacturing = 0x1001,
};

// Null only forgets the saved value. Both do nothing more for a control that is not interactive.
void SaveOldQuestionValue(const CONTROL_INFO* control);
void SaveNewStringValue(const CONTROL_INFO& control, std::u16string_view text);

// The driver gets the new value as its argument while the cache holds the saved old one, and what
// it returns is stored. After a failure other than EFI_NOT_FOUND the old value stays; on CHANGING,
// EFI_UNSUPPORTED is a refusal only from a form set that the setup data describes.
EFI_STATUS CallQuestionCallback(const CONTROL_INFO& control, CallbackRequest request);

// For every interactive question of every live page.
void CallAllQuestionCallbacks(CallbackRequest request);

// Fires an ACTION: CHANGING alone, with the question's prompt as its value.
EFI_STATUS CallActionCallback(const CONTROL_INFO& control);

// Routes an ACTION's configuration string, when it has one.
EFI_STATUS RouteActionConfig(const CONTROL_INFO& control);

// CHANGED with a 64-bit value. What the driver asks for in return is ignored.
void NotifyQuestionChanged(EFI_HII_HANDLE hiiHandle, EFI_QUESTION_ID questionId, uint64_t value);

// One Callback, and then whatever action it requests, for the page that holds the question.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE hiiHandle, EFI_QUESTION_ID questionId,
                                      IfrType type, EFI_IFR_TYPE_VALUE* value,
                                      EFI_BROWSER_ACTION action, size_t pageId);

// Whether the password is stored as EncodePassword makes it.
bool IsEncodedPasswordControl(const CONTROL_INFO& control);
