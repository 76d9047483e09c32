#include "post/text/objects/action.h"

#include <utility>

#include "platform/uefi/events.h"
#include "post/input/key_reader.h"

namespace {

constexpr uint64_t kTickPeriod = 100 * kTimerMillisecond;

}  // namespace

CONTROL_ACTION ACTION_DATA::Meaning() const {
  if (const auto* key = Key()) return RunKeyActionHook(*key);
  if (const auto* pointer = Pointer()) return RunMouseActionHook(pointer);
  return ACTION_NONE;
}

bool ACTION_DATA::IsSilentKey() const {
  const auto* key = Key();
  if (key == nullptr) return false;
  return key->efiKey == kEfiKeyCapsLock || key->efiKey == kEfiKeyNumLock ||
         key->efiKey == kEfiKeyScrollLock || (key->scanCode == 0 && key->unicodeChar == 0);
}

Action::Action() { CreateTimer(timer_, CountActionTicks, this, TimerPeriodic, kTickPeriod); }

Action::~Action() { CloseTimer(timer_); }

EFI_STATUS Action::GetAction() {
  if (event_.IsPending()) return EFI_SUCCESS;
  if (const uint32_t ticks = TakeTicks(); ticks != 0) {
    event_ = ACTION_DATA(TIMER_TICKS{ticks});
    return EFI_SUCCESS;
  }
  KEY_RECORD key{};
  if (IsError(ReadKeyRecord(&key))) return EFI_UNSUPPORTED;
  event_ = ACTION_DATA(key);
  return EFI_SUCCESS;
}

void Action::CountActionTicks(EFI_EVENT, void* self) { ++static_cast<Action*>(self)->ticks_; }

uint32_t Action::TakeTicks() {
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  const uint32_t ticks = std::exchange(ticks_, 0);
  gBS->RestoreTPL(tpl);
  return ticks;
}
