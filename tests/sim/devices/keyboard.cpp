#include "tests/sim/devices/keyboard.h"

#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr size_t kPollsBeforeScriptedKey = 4;
constexpr size_t kPollsOfAHang = 1'000'000;

}  // namespace

Keyboard::Keyboard(Clock& clock, Events& events)
    : clock_(clock),
      events_(events),
      input_{
          {.Reset = kMethod<&Keyboard::Reset>, .ReadKeyStroke = kMethod<&Keyboard::ReadKeyStroke>},
          this},
      inputEx_{{.Reset = kMethod<&Keyboard::Reset>,
                .ReadKeyStrokeEx = kMethod<&Keyboard::ReadKeyStrokeEx>,
                .SetState = kMethod<&Keyboard::SetState>,
                .RegisterKeyNotify = kMethod<&Keyboard::RegisterKeyNotify>,
                .UnregisterKeyNotify = kMethod<&Keyboard::UnregisterKeyNotify>},
               this} {
  const EFI_EVENT_NOTIFY signalIfKey = [](EFI_EVENT event, void* context) {
    auto& keyboard = *static_cast<Keyboard*>(context);
    if (keyboard.Poll()) keyboard.events_.SignalEvent(event);
  };
  events.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, signalIfKey, this, &input_.WaitForKey);
  events.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, signalIfKey, this, &inputEx_.WaitForKeyEx);
}

void Keyboard::Connect(Handles& handles, EFI_SYSTEM_TABLE& system) {
  system.ConIn = input_.Get();
  system.ConsoleInHandle = NewToken();
  handles.Install(inputEx_.Get(), system.ConsoleInHandle);
  handles.Install(input_.Get(), system.ConsoleInHandle);
}

void Keyboard::Queue(Key key) {
  EFI_KEY_DATA data{{key.scanCode, key.character},
                    {EFI_SHIFT_STATE_VALID | key.modifiers, toggleState}};
  buffer_.push_back(data);
  pollsSinceKey_ = 0;
  for (const auto& [handle, listener] : std::map(listeners_)) {
    if (listener.key.ScanCode == key.scanCode && listener.key.UnicodeChar == key.character)
      listener.notify(&data);
  }
}

void Keyboard::Script(const std::vector<Key>& keys) {
  script_.insert(script_.end(), keys.begin(), keys.end());
  pollsSinceKey_ = 0;
}

bool Keyboard::Poll() {
  if (!buffer_.empty()) return true;
  if (!script_.empty() && pollsSinceKey_ >= kPollsBeforeScriptedKey) {
    const Key key = script_.front();
    script_.pop_front();
    Queue(key);
    return true;
  }
  ++emptyPolls_;
  if (++pollsSinceKey_ == kPollsOfAHang) Fatal("the firmware waits for a key that never comes");
  return false;
}

EFI_STATUS Keyboard::Reset(BOOLEAN /*extendedVerification*/) {
  buffer_.clear();
  pollsSinceKey_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data{};
  const EFI_STATUS status = ReadKeyStrokeEx(&data);
  if (!IsError(status)) *key = data.Key;
  return status;
}

EFI_STATUS Keyboard::ReadKeyStrokeEx(EFI_KEY_DATA* data) {
  if (!Poll()) {
    *data = {.KeyState = {EFI_SHIFT_STATE_VALID, toggleState}};
    clock_.Tick();
    return EFI_NOT_READY;
  }
  *data = buffer_.front();
  buffer_.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::SetState(EFI_KEY_TOGGLE_STATE* state) {
  if ((*state & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  toggleState = *state;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::RegisterKeyNotify(EFI_KEY_DATA* data, EFI_KEY_NOTIFY_FUNCTION notify,
                                       void** handle) {
  *handle = NewToken();
  listeners_[*handle] = {data->Key, notify};
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::UnregisterKeyNotify(void* handle) {
  return listeners_.erase(handle) != 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace sim
