#include "post/input/key_reader.h"

#include <utility>

#include "platform/hw/hardware.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"

namespace {

constexpr uint64_t kKeyWait = 50 * kTimerMillisecond;
// A held key queues its repeats, and a key protocol that is handed over may never run dry.
constexpr int kMaxDroppedRepeats = 64;
constexpr int kMaxDiscardedKeys = 64;

constexpr uint32_t kModifierPairs[] = {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo};

KEY_RECORD gPolledKey;
// Read behind the repeats of the polled key, and returned by the next poll.
std::optional<KEY_RECORD> gPendingKey;

KeyCodeProtocol* FindKeyboard() {
  return gST->ConsoleInHandle ? HandleProtocol<KeyCodeProtocol>(gST->ConsoleInHandle) : nullptr;
}

// The position of the first event to be signalled. The firmware waits only at TPL_APPLICATION,
// but dialogs also run inside notify functions.
size_t WaitAtAnyTpl(std::span<EFI_EVENT> events) {
  size_t index = 0;
  if (GetCurrentTpl() == TPL_APPLICATION &&
      !IsError(gBS->WaitForEvent(events.size(), events.data(), &index))) {
    return index;
  }
  for (;; PauseProcessor()) {
    for (index = 0; index < events.size(); ++index) {
      if (gBS->CheckEvent(events[index]) != EFI_NOT_READY) return index;
    }
  }
}

}  // namespace

bool MatchKeyShiftState(uint32_t actual, uint32_t wanted) {
  for (uint32_t pair : kModifierPairs) {
    if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return ((actual ^ wanted) & ~EFI_SHIFT_STATE_VALID) == 0;
}

bool IsKey(const KEY_RECORD& key, uint16_t scanCode, char16_t character, uint32_t shiftState) {
  return key.scanCode == scanCode && key.unicodeChar == character &&
         MatchKeyShiftState(key.shiftState, shiftState);
}

bool IsRepeatOf(const KEY_RECORD& next, const KEY_RECORD& key) {
  return next.scanCode == key.scanCode && next.unicodeChar == key.unicodeChar &&
         next.shiftState == key.shiftState;
}

std::optional<KEY_RECORD> PollKey() {
  if (gPendingKey) return gPolledKey = *std::exchange(gPendingKey, std::nullopt);
  KeyCodeProtocol* keyboard = FindKeyboard();
  KEY_RECORD key{};
  if (!keyboard || IsError(keyboard->ReadKey(keyboard, &key)) || key.IsLoneModifier()) {
    return std::nullopt;
  }
  return gPolledKey = key;
}

void DiscardQueuedKeys() {
  KeyCodeProtocol* keyboard = FindKeyboard();
  KEY_RECORD key{};
  gPendingKey.reset();
  for (int i = 0; keyboard && i < kMaxDiscardedKeys && !IsError(keyboard->ReadKey(keyboard, &key));
       ++i) {
  }
}

void DropRepeatsOfPolledKey() {
  KeyCodeProtocol* keyboard = FindKeyboard();
  KEY_RECORD next{};
  for (int i = 0; keyboard && !gPendingKey && i < kMaxDroppedRepeats; ++i) {
    if (IsError(keyboard->ReadKey(keyboard, &next))) return;
    if (!next.IsLoneModifier() && !IsRepeatOf(next, gPolledKey)) gPendingKey = next;
  }
}

EFI_STATUS ReadKeyRecord(KEY_RECORD* key) {
  KeyCodeProtocol* keyboard = FindKeyboard();
  if (!keyboard) return EFI_UNSUPPORTED;

  if (!gPendingKey) {
    EFI_EVENT events[] = {keyboard->WaitForKey, nullptr};
    const EFI_STATUS status = CreateTimer(events[1], nullptr, nullptr, TimerRelative, kKeyWait);
    if (IsError(status)) return status;
    const bool timedOut = WaitAtAnyTpl(events) != 0;
    CloseTimer(events[1]);
    if (timedOut) return EFI_NOT_READY;
  }

  const std::optional<KEY_RECORD> read = PollKey();
  if (!read) return EFI_NOT_READY;
  *key = *read;
  DropRepeatsOfPolledKey();
  return EFI_SUCCESS;
}

void WaitForConsoleKey() {
  if (gST->ConIn && !gPendingKey) WaitAtAnyTpl({&gST->ConIn->WaitForKey, 1});
}

EFI_STATUS ReadConsoleKeyStroke(EFI_INPUT_KEY* key) {
  if (gPendingKey) {
    const KEY_RECORD kept = *std::exchange(gPendingKey, std::nullopt);
    *key = {kept.scanCode, kept.unicodeChar};
    return EFI_SUCCESS;
  }
  return gST->ConIn ? gST->ConIn->ReadKeyStroke(gST->ConIn, key) : EFI_NOT_READY;
}

void ResetConsoleInput() {
  gPendingKey.reset();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

void DiscardConsoleKeyStrokes() {
  EFI_INPUT_KEY key{};
  for (int i = 0; i < kMaxDiscardedKeys && !IsError(ReadConsoleKeyStroke(&key)); ++i) {
  }
}
