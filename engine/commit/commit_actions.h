// What the exit menu and its hot keys do. A record, where one is passed, is shown for
// confirmation first, and declining it changes nothing.
#pragma once

#include "engine/commit/message_boxes.h"
#include "engine/hooks/hook_table.h"
#include "engine/values/variable_cache.h"

// Drops all edits, and undoes a change of language. EFI_ABORTED when the user declined.
EFI_STATUS LoadPreviousValues(bool confirm);

// The language is stored as soon as it is chosen. Discarding takes the store back to the language
// that setup opened with, or to the one that a later save kept; it writes only a changed value.
EFI_STATUS RestoreStartupLanguage();
void KeepStoredLanguage();

// `defaults` is gStdDefaultsCache or gMfgDefaultsCache.
void LoadDefaults(const VARIABLE_CACHE& defaults, const MESSAGE_BOX_RECORD* record);

// The front ends load defaults through this hook.
inline constexpr Hook<void(const VARIABLE_CACHE&, const MESSAGE_BOX_RECORD*)> HookLoadDefaults{
    0xFFFF001D};
inline void RunLoadDefaults(const VARIABLE_CACHE& defaults, const MESSAGE_BOX_RECORD* record) {
  LoadDefaults(defaults, record);
}

// True when everything was saved. A failing check or write is shown to the user.
bool SaveChanges(const MESSAGE_BOX_RECORD* record);
bool SaveAndReset();

// True when setup is to be left.
bool ExitWithoutSaving();

// Saves without asking. EFI_ABORTED when a form refuses the submit, and has said so. Otherwise the
// first error that left a changed value unstored, for the caller to show; the rest is written.
EFI_STATUS SaveBootOrder();
