// What the exit menu and its hot keys do. A record, where one is passed, is shown for
// confirmation first, and declining it changes nothing.
#pragma once

#include "engine/commit/message_boxes.h"
#include "engine/values/variable_cache.h"

// Drops all edits, and undoes a change of language. EFI_ABORTED when the user declined.
EFI_STATUS LoadPreviousValues(bool confirm);

// `defaults` is gStdDefaultsCache or gMfgDefaultsCache.
void LoadDefaults(const VARIABLE_CACHE& defaults, const MESSAGE_BOX_RECORD* record);

// True when everything was saved. A failing check or write is shown to the user.
bool SaveChanges(const MESSAGE_BOX_RECORD* record);
bool SaveAndReset();

// True when setup is to be left.
bool ExitWithoutSaving();

// The save itself, with its events and hook but with no question or check. Writes all that it can,
// and returns the first error that left a changed value unstored.
EFI_STATUS CommitSetupVariables();
