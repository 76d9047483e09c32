// The value of a PASSWORD question in the edit cache, for both front ends.
#pragma once

#include <string_view>

#include "engine/model/records.h"

bool IsPasswordInstalled(const CONTROL_INFO& question);

bool MatchesQuestionPassword(const CONTROL_INFO& question, std::u16string_view typed);

// Encoded, where the question is kept so. The empty text clears the password.
EFI_STATUS SetQuestionPassword(const CONTROL_INFO& question, std::u16string_view password);
