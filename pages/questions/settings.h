// Which questions count as settings, for the save review, the search and the settings file.
#pragma once

#include <span>
#include <string>

#include "engine/model/records.h"

// A choice, switch, number or string that is tied to no special record, on a form that is not one
// of commands, readings or passwords.
bool IsSetting(const CONTROL_INFO& control);

// In the board's main form set, and on none of these forms.
bool IsOnBoardForm(const CONTROL_INFO& control, std::span<const EFI_FORM_ID> except = {});

// Shown, if only grayed out.
bool IsSettingVisible(const CONTROL_INFO& control);

// The value in `bytes`, as plain text.
std::u16string DescribeSetting(const CONTROL_INFO& control, ByteView bytes);

// "[2019/08/21 14:05:09]"
std::u16string MakeTimeStamp();
