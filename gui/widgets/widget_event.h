// What widgets report to their owners.
#pragma once

#include <functional>

#include "gui/widgets/widget_value.h"
#include "post/input/control_action.h"

// The pages' record of what a widget stands for. The toolkit only hands it back; null is "no id".
struct GUI_CONTROL_DESCRIPTOR;
using WidgetId = GUI_CONTROL_DESCRIPTOR*;

enum class EventCode {
  // Clicked or Enter (no value), a row chosen (its index), an entry committed (the number, text or
  // time), a toggle's requested position, a new order (the ids), an ItemCommand.
  Activate,
  Abort,
  Key,  // an action that no widget used, or a key typed into a masked edit box
  Tick,
  RowFocusGained,  // the focus entered or left a grid
  RowFocusLost,
  FocusGained,     // a push button; the value is 1
  FocusLost,       // 0
  PointerEntered,  // 0
  PointerLeft,     // 1
  SubPageFocused,  // `subject` is the focused widget
  PanelOpened,     // a date or time editor
  PanelClosed,
  EditBegins,
  LabelClicked,
};

// The value of an image button's or a tree node's Activate.
enum class ItemCommand : uint8_t { ActionIcon = 0, Open = 3 };

struct WIDGET_EVENT {
  EventCode code;
  WidgetValue value = {};
  CONTROL_ACTION action = ACTION_NONE;  // of a key
  // Typed into a masked edit box. The receiver may change it; 0 or kRejectedCharacter drops it.
  char16_t character = 0;
  WidgetId subject = nullptr;
  // The receiver sets this to keep a key from the enclosing widgets.
  bool handled = false;
};

inline constexpr char16_t kRejectedCharacter = 0x2000;

using WidgetCallback = std::function<void(WidgetId, WIDGET_EVENT&)>;

// Enter and Escape have codes of their own; every other action is EventCode::Key.
inline WIDGET_EVENT MakeKeyEvent(CONTROL_ACTION action, char16_t character = 0) {
  const EventCode code = action == ACTION_SELECT  ? EventCode::Activate
                         : action == ACTION_ABORT ? EventCode::Abort
                                                  : EventCode::Key;
  return {.code = code, .action = action, .character = character};
}
