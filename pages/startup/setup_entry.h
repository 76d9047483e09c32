// From the setup data model to the pages that show it.
#pragma once

#include <string>

#include "engine/values/variable_cache.h"

// The board asks for its own rows to be left out: byte 1 of `SIBoardItemControl`.
extern uint8_t gBoardItemControl1;

// The edit cache as it was when this run of setup began.
extern VARIABLE_CACHE gSetupEntryValues;

// The display language to go back to when the edits are discarded.
extern std::string gSavedPlatformLang;

// Shows the setup forms; the first call of a run reads them and builds their pages. When that
// fails, setup ends.
void EnterSetup();

// After values were loaded or discarded: brings back gSavedPlatformLang.
void AfterValuesReloaded();
