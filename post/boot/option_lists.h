// Questions whose choices exist only at run time. Each function points the control at a copy of
// its question that is followed by one generated option per choice.
#pragma once

#include <cstddef>

#include "engine/model/records.h"

// The boot options, driver options, or devices of `gCurrentBbsGroup`, and then "Disabled". The
// choice at position `current` is marked as the default.
void FillBootOptionList(CONTROL_INFO& control, size_t current);
void FillDriverOptionList(CONTROL_INFO& control, size_t current);
void FillBbsGroupOptionList(CONTROL_INFO& control, size_t current);

// The languages of `gLanguageTable`. The control's strings move to the driver's own package.
void FillLanguageOptions(CONTROL_INFO& control);

// The name of the option at a position in load order, as a string of `hiiHandle`. For the package
// whose question was last filled, the same id is used again.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE hiiHandle, size_t position);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE hiiHandle, size_t position);
