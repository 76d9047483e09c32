#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "gui/input/pointer_device.h"
#include "gui/input/pointer_listener.h"
#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"

class CView;

enum class UiEvent { Render = 1, Paint = 2, Animate = 3 };

class CEventListener {
 public:
  virtual void OnEvent(UiEvent kind) = 0;

 protected:
  ~CEventListener() = default;
};

class CTickListener {
 public:
  virtual void OnTick() = 0;

 protected:
  ~CTickListener() = default;
};

// While set, RunModalLoop makes one pass that repaints and moves the cursor but activates nothing:
// no key, click or timer reaches a widget. Long operations use it to show their progress.
extern bool gModalSinglePass;

// Asks the main loop to call ShowRefreshedPage; the loop clears it.
extern bool gPageRefreshRequested;

// Owns the input devices, the listener tables and the event loops.
class CUiSystem {
 public:
  CUiSystem();

  // Each loop clears its exit flag on entry and tests it after every pass. All modal loops share
  // one flag, so ending an inner loop also ends those around it.
  void RunMainLoop();
  void RunModalLoop();
  // One full pass of the modal loop: render, paint, animate, keys, pointer, timers, delegates.
  void RunPass();
  // RunModalLoop with gModalSinglePass set around it.
  void RunSinglePass();
  void SetMainExit(bool exit = true) { mainExit_ = exit; }
  void SetModalExit(bool exit = true) { modalExit_ = exit; }
  bool IsMainExit() const { return mainExit_; }
  bool IsModalExit() const { return modalExit_; }

  // The Add functions return the slot taken, or -1 when the table is full.
  int32_t AddEventListener(CEventListener* listener, UiEvent kind);
  int32_t AddTickListener(CTickListener* listener, int32_t periodMs);
  int32_t AddPointerListener(CPointerListener* listener);
  void RemovePointerListener(const CPointerListener* listener);
  bool HasPointerListener(const CPointerListener* listener) const;

  // Makes the next pass fire the event.
  void Request(UiEvent kind) { requests_ |= RequestBit(kind); }
  bool IsRequested(UiEvent kind) const { return (requests_ & RequestBit(kind)) != 0; }
  void FireEvent(UiEvent kind);
  // Clears a pending request and fires its event now; nothing without one.
  void FireIfRequested(UiEvent kind);

  // Shorthands for the focus list, which GetFocusList gives in full.
  void AddFocusItem(CView* view, bool enabled);
  void FocusFirstItem();
  void ClearFocusLists();
  void SetFocus(CView* view);

  void ResetPointerHover();
  // Ends any press or drag with a release that never counts as a click.
  void CancelPointerCapture();

  // The last key read, or the arrow key that stands for the last wheel step.
  const KEY_RECORD& GetLastKey() const { return lastKey_; }
  bool UsesTextInputEx() const { return textInputEx_ != nullptr; }

  int32_t GetPointerX() const { return pointerX_; }
  int32_t GetPointerY() const { return pointerY_; }
  void ClearLeftDown() { leftDown_ = false; }
  // Null while the toolkit is not started.
  CPointerDeviceAdapter* GetPointerDevice() const { return pointerDevice_.get(); }
  void SetPointerDevice(std::unique_ptr<CPointerDeviceAdapter> device);

 private:
  struct EVENT_SLOT {
    CEventListener* listener;
    UiEvent kind;
  };
  struct TICK_SLOT {
    CTickListener* listener;
    int32_t periodMs;
    uint64_t lastRunMs;
  };
  using PointerOperation = void (CPointerListener::*)(int32_t, int32_t);

  static uint32_t RequestBit(UiEvent kind) { return 1u << static_cast<uint32_t>(kind); }

  void RunEventsAndInput();
  void RepaintOnly();
  bool ReadKey();
  void DropRepeatsOf(const KEY_RECORD& key);
  void DiscardKeys();
  void ReadKeyboard();
  void DispatchKey();
  void ReadPointer();
  void MovePointerTo(const POINTER_STATE& state);
  void DispatchButtons(const POINTER_STATE& state);
  void Broadcast(PointerOperation operation);
  void RunTickListeners();

  bool mainExit_ = false;
  bool modalExit_ = false;
  uint32_t requests_ = 0;

  KeyCodeProtocol* keyCode_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInputEx_ = nullptr;
  KEY_RECORD lastKey_{};
  // Read from the key-code protocol behind another key, and not yet dispatched.
  std::optional<KEY_RECORD> pendingKey_;

  std::unique_ptr<CPointerDeviceAdapter> pointerDevice_;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  bool leftDown_ = false;
  bool rightDown_ = false;

  // The input dispatcher comes first; drag trackers follow while a button is held.
  std::array<CPointerListener*, 5> pointerListeners_{};
  std::array<TICK_SLOT, 20> tickSlots_{};
  std::array<EVENT_SLOT, 10> eventSlots_{};
};

CUiSystem& GetUiSystem();
