// The value of one question, in the edit cache. None of the setters calls the question's driver.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/records.h"

// All bytes of its storage; zeros when they cannot be read.
std::vector<uint8_t> GetQuestionBytes(const CONTROL_INFO& control, bool fromDefaults = false);
// At most the question's storage is written.
EFI_STATUS SetQuestionBytes(const CONTROL_INFO& control, ByteView value);

// Of a ONE_OF, CHECKBOX or NUMERIC; not sign-extended.
uint64_t GetQuestionNumber(const CONTROL_INFO& control, bool fromDefaults = false);
EFI_STATUS SetQuestionNumber(const CONTROL_INFO& control, uint64_t value);

// Of a STRING. The text is cut or padded with zeros to the question's width.
std::u16string GetQuestionText(const CONTROL_INFO& control);
EFI_STATUS SetQuestionText(const CONTROL_INFO& control, std::u16string_view text);

// Of a DATE or TIME, wherever it is kept. From a variable only the question's own three fields
// are read or written, and a field out of range keeps its present value.
EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time);

// Reads the value from its store again. When it has not changed, an interactive question's driver
// is asked for it.
EFI_STATUS RefreshControlValue(const CONTROL_INFO& control);
