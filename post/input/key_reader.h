// Reading and comparing keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/types.h"

// Whether the modifiers `actual` are exactly those `wanted`. Where `wanted` holds both the left
// and the right bit of a modifier, either of the two keys will do.
bool MatchKeyShiftState(uint32_t actual, uint32_t wanted);

// Whether `key` is the given key, pressed with exactly the given modifiers.
bool IsKey(const KEY_RECORD& key, uint16_t scanCode, char16_t character, uint32_t shiftState = 0);

// Whether `next` is the same stroke as `key`, as a held key repeats it.
bool IsRepeatOf(const KEY_RECORD& next, const KEY_RECORD& key);

// The next queued key, without waiting. A lone modifier is no key.
std::optional<KEY_RECORD> PollKey();

// Drops what is queued, at most a bound's worth.
void DiscardQueuedKeys();

// Drops the repeats queued behind the key that PollKey returned last, so that a held key does not
// run on after its release. The first other key is kept for the next PollKey.
void DropRepeatsOfPolledKey();

// Waits up to 50 ms for a key, at any TPL up to TPL_CALLBACK, and drops its repeats behind it.
// EFI_NOT_READY when no key came.
EFI_STATUS ReadKeyRecord(KEY_RECORD* key);

// Returns once the console input has a key, which stays queued, or at once while a key is kept
// for the next PollKey. Works at TPL_CALLBACK too.
void WaitForConsoleKey();

// The kept key first, else the console input's next key stroke. Readers of the console input
// that wait with WaitForConsoleKey read with this, so that a kept key neither keeps them spinning
// nor comes out again later.
EFI_STATUS ReadConsoleKeyStroke(EFI_INPUT_KEY* key);

// Drops the kept key, too.
void ResetConsoleInput();

// Drops the kept key and what the console input has queued, at most a bound's worth: a key that
// never stops coming would otherwise hold the reader here.
void DiscardConsoleKeyStrokes();
