#include "gui/core/ui_system.h"

#include <algorithm>

#include "gui/animation/delegate.h"
#include "gui/core/clock.h"
#include "gui/core/singleton.h"
#include "gui/input/focus_list.h"
#include "gui/input/input_dispatcher.h"
#include "gui/view/dirty_region_manager.h"
#include "platform/uefi/services.h"
#include "post/input/control_action.h"
#include "post/input/key_reader.h"

bool gModalSinglePass = false;
bool gPageRefreshRequested = false;

namespace {

// A pointer device may queue its reports, and one that is handed over reports without end.
constexpr int kMaxDiscardedSamples = 64;
// A held key queues its repeats, and a key protocol that is handed over may never run dry.
constexpr int kMaxDiscardedRepeats = 64;
// What a repaint between the steps of a long operation consumes of the queued keys.
constexpr int kMaxDiscardedKeys = 64;

template <typename Slot, size_t kCount, typename Projection = std::identity>
int32_t TakeSlot(std::array<Slot, kCount>& slots, const Slot& value, Projection listener = {}) {
  const auto slot = std::ranges::find(slots, nullptr, listener);
  if (slot == slots.end()) return -1;
  *slot = value;
  return static_cast<int32_t>(slot - slots.begin());
}

bool ReadKeyCode(KeyCodeProtocol* keyboard, KEY_RECORD& key) {
  return !IsError(keyboard->ReadKey(keyboard, &key)) && !key.IsLoneModifier();
}

}  // namespace

CUiSystem& GetUiSystem() { return Singleton<CUiSystem>::Get(); }

CUiSystem::CUiSystem() : keyCode_(HandleProtocol<KeyCodeProtocol>(gST->ConsoleInHandle)) {
  if (!keyCode_) {
    textInputEx_ = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  }
}

void CUiSystem::RunModalLoop() {
  modalExit_ = false;
  if (gModalSinglePass) {
    RepaintOnly();
    modalExit_ = true;
  }
  while (!modalExit_) RunPass();
}

void CUiSystem::RunSinglePass() {
  const bool before = std::exchange(gModalSinglePass, true);
  RunModalLoop();
  gModalSinglePass = before;
}

void CUiSystem::RunPass() {
  RunEventsAndInput();
  GetDelegateQueue().RunPendingDelegates();
}

void CUiSystem::RunEventsAndInput() {
  FireIfRequested(UiEvent::Render);
  FireIfRequested(UiEvent::Paint);
  FireIfRequested(UiEvent::Animate);
  ReadKeyboard();
  ReadPointer();
  RunTickListeners();
}

// The caller is in the middle of something, perhaps a flash write, that no page handler may
// interrupt. Input is still consumed, so that it does not act on whatever is shown afterwards.
void CUiSystem::RepaintOnly() {
  DiscardKeys();
  for (int i = 0; pointerDevice_ && i < kMaxDiscardedSamples; ++i) {
    const auto state = pointerDevice_->ReadState();
    if (!state) break;
    MovePointerTo(*state);
    GetInputDispatcher().CancelClick();
  }
  FireIfRequested(UiEvent::Animate);
  GetDelegateQueue().RunPendingDelegates();
  FireIfRequested(UiEvent::Render);
  FireIfRequested(UiEvent::Paint);
}

int32_t CUiSystem::AddEventListener(CEventListener* listener, UiEvent kind) {
  return TakeSlot(eventSlots_, {listener, kind}, &EVENT_SLOT::listener);
}

int32_t CUiSystem::AddTickListener(CTickListener* listener, int32_t periodMs) {
  return TakeSlot(tickSlots_, {listener, periodMs, NowMilliseconds()}, &TICK_SLOT::listener);
}

int32_t CUiSystem::AddPointerListener(CPointerListener* listener) {
  return TakeSlot(pointerListeners_, listener);
}

void CUiSystem::RemovePointerListener(const CPointerListener* listener) {
  std::ranges::replace(pointerListeners_, listener, nullptr);
}

bool CUiSystem::HasPointerListener(const CPointerListener* listener) const {
  return std::ranges::find(pointerListeners_, listener) != pointerListeners_.end();
}

void CUiSystem::FireEvent(UiEvent kind) {
  for (const EVENT_SLOT& slot : eventSlots_) {
    if (slot.listener && slot.kind == kind) slot.listener->OnEvent(kind);
  }
}

void CUiSystem::FireIfRequested(UiEvent kind) {
  if (!IsRequested(kind)) return;
  requests_ &= ~RequestBit(kind);
  FireEvent(kind);
}

void CUiSystem::AddFocusItem(CView* view, bool enabled) { GetFocusList().AddItem(view, enabled); }

void CUiSystem::FocusFirstItem() { GetFocusList().FocusFirst(); }

void CUiSystem::ClearFocusLists() { GetFocusList().Clear(); }

void CUiSystem::SetFocus(CView* view) { GetFocusList().SetFocus(view); }

void CUiSystem::ResetPointerHover() {
  for (CPointerListener* listener : pointerListeners_) {
    if (listener) listener->ResetHover();
  }
}

void CUiSystem::CancelPointerCapture() {
  CInputDispatcher& dispatcher = GetInputDispatcher();
  dispatcher.CancelClick();
  for (CPointerListener*& listener : pointerListeners_) {
    if (listener) listener->LeftUp(0, 0);
    if (listener != &dispatcher) listener = nullptr;
  }
}

void CUiSystem::SetPointerDevice(std::unique_ptr<CPointerDeviceAdapter> device) {
  pointerDevice_ = std::move(device);
}

bool CUiSystem::ReadKey() {
  if (keyCode_) {
    KEY_RECORD key{};
    if (pendingKey_) {
      key = *std::exchange(pendingKey_, std::nullopt);
    } else if (!ReadKeyCode(keyCode_, key)) {
      return false;
    }
    lastKey_ = key;
    DropRepeatsOf(key);
    return true;
  }
  EFI_KEY_DATA key{};
  if (!textInputEx_ || IsError(textInputEx_->ReadKeyStrokeEx(textInputEx_, &key))) return false;
  lastKey_.scanCode = key.Key.ScanCode;
  lastKey_.unicodeChar = key.Key.UnicodeChar;
  lastKey_.shiftState = key.KeyState.KeyShiftState;
  lastKey_.toggleState = key.KeyState.KeyToggleState;
  return true;
}

// The repeats queued behind a key are dropped, so that a held key cannot run on after its
// release. The first other key ends the drop and is kept for the next pass: a key struck while a
// slow pass ran is not type-ahead to throw away.
void CUiSystem::DropRepeatsOf(const KEY_RECORD& key) {
  KEY_RECORD next{};
  for (int i = 0; i < kMaxDiscardedRepeats; ++i) {
    if (IsError(keyCode_->ReadKey(keyCode_, &next))) return;
    if (next.IsLoneModifier() || IsRepeatOf(next, key)) continue;
    pendingKey_ = next;
    return;
  }
}

void CUiSystem::DiscardKeys() {
  pendingKey_.reset();
  for (int i = 0; i < kMaxDiscardedKeys && ReadKey(); ++i) pendingKey_.reset();
}

void CUiSystem::ReadKeyboard() {
  if (ReadKey()) DispatchKey();
}

void CUiSystem::DispatchKey() { GetFocusList().OnKey(RunKeyActionHook(lastKey_)); }

void CUiSystem::ReadPointer() {
  const auto state = pointerDevice_ ? pointerDevice_->ReadState() : std::nullopt;
  if (!state) return;
  if (state->event == PointerEvent::WheelUp || state->event == PointerEvent::WheelDown) {
    lastKey_.scanCode = state->event == PointerEvent::WheelUp ? SCAN_UP : SCAN_DOWN;
    lastKey_.unicodeChar = 0;
    DispatchKey();
    return;
  }
  MovePointerTo(*state);
  DispatchButtons(*state);
}

void CUiSystem::MovePointerTo(const POINTER_STATE& state) {
  pointerX_ = state.x;
  pointerY_ = state.y;
  if (CView* cursor = GetDirtyRegionManager().GetCursorView())
    cursor->SetPosition(state.x, state.y);
}

// The button flags change first, because a handler may run a modal loop that reads the pointer.
void CUiSystem::DispatchButtons(const POINTER_STATE& state) {
  const bool wasLeft = std::exchange(leftDown_, state.event == PointerEvent::LeftButton);
  const bool wasRight = std::exchange(rightDown_, state.event == PointerEvent::RightButton);
  switch (state.event) {
    case PointerEvent::LeftButton:
      Broadcast(wasLeft ? &CPointerListener::Move : &CPointerListener::LeftDown);
      if (wasRight) Broadcast(&CPointerListener::RightUp);
      break;
    case PointerEvent::RightButton:
      Broadcast(wasRight ? &CPointerListener::Move : &CPointerListener::RightDown);
      if (wasLeft) Broadcast(&CPointerListener::LeftUp);
      break;
    case PointerEvent::DoubleClick:
      Broadcast(&CPointerListener::Code4);
      if (wasRight) Broadcast(&CPointerListener::RightUp);
      break;
    default:
      if (wasLeft) Broadcast(&CPointerListener::LeftUp);
      if (wasRight) Broadcast(&CPointerListener::RightUp);
      Broadcast(&CPointerListener::Move);
      break;
  }
}

void CUiSystem::Broadcast(PointerOperation operation) {
  for (CPointerListener* listener : pointerListeners_) {
    if (listener) (listener->*operation)(pointerX_, pointerY_);
  }
}

// Missed periods are caught up. Each is booked before its call, which may run a modal loop.
void CUiSystem::RunTickListeners() {
  const uint64_t now = NowMilliseconds();
  for (TICK_SLOT& slot : tickSlots_) {
    while (slot.listener && slot.lastRunMs + slot.periodMs <= now) {
      slot.lastRunMs += slot.periodMs;
      slot.listener->OnTick();
    }
  }
}
