// Questions that their driver has read again by signalling an event group (REFRESH_ID).
#pragma once

#include "engine/model/records.h"

EFI_STATUS RegisterRefreshIdEvent(const CONTROL_INFO& control);

// Closes the events of one form set, or all of them.
void CloseRefreshEvents(EFI_HII_HANDLE hiiHandle);
void CloseRefreshEvents();
