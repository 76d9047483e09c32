// The events of the text-mode user interface, and their reader.
#pragma once

#include <variant>

#include "platform/protocols/key_code.h"
#include "platform/uefi/types.h"
#include "post/input/control_action.h"

struct TIMER_TICKS {
  uint32_t count;  // Tenths of a second since the last timer event.
};

// One event, or none. The reader makes key and timer events; pointer events come from outside.
class ACTION_DATA {
 public:
  ACTION_DATA() = default;
  explicit ACTION_DATA(const KEY_RECORD& key) : event_(key) {}
  explicit ACTION_DATA(TIMER_TICKS ticks) : event_(ticks) {}
  explicit ACTION_DATA(const MOUSE_EVENT_RECORD& pointer) : event_(pointer) {}

  // Each is null for the other kinds.
  const KEY_RECORD* Key() const { return std::get_if<KEY_RECORD>(&event_); }
  const TIMER_TICKS* Timer() const { return std::get_if<TIMER_TICKS>(&event_); }
  const MOUSE_EVENT_RECORD* Pointer() const { return std::get_if<MOUSE_EVENT_RECORD>(&event_); }

  // What the hooks make of a key or pointer event; ACTION_NONE for the rest.
  CONTROL_ACTION Meaning() const;
  // A lock key, or a key without scan code and character: nothing that anyone should complain of.
  bool IsSilentKey() const;

  bool IsPending() const { return event_.index() != 0; }
  void Clear() { event_ = std::monostate{}; }

 private:
  std::variant<std::monostate, KEY_RECORD, TIMER_TICKS, MOUSE_EVENT_RECORD> event_;
};

class Action {
 public:
  // Without a timer to be had, the reader delivers keys only.
  Action();
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  ~Action();

  // Succeeds when an event is pending afterwards: the one not yet cleared, else the ticks counted,
  // else a key that comes within 50 ms.
  EFI_STATUS GetAction();
  void ClearAction() { event_.Clear(); }

  ACTION_DATA& Event() { return event_; }

 private:
  static void CountActionTicks(EFI_EVENT timer, void* self);
  uint32_t TakeTicks();

  ACTION_DATA event_;
  uint32_t ticks_ = 0;
  EFI_EVENT timer_ = nullptr;
};
