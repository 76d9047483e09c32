// What a key or a pointer event means to a control, and the default mappings.
#pragma once

#include <cstdint>

#include "platform/protocols/key_code.h"

enum CONTROL_ACTION : uint32_t {
  ACTION_NONE = 0,
  ACTION_LEFT = 1,
  ACTION_RIGHT = 2,
  ACTION_UP = 3,
  ACTION_DOWN = 4,
  ACTION_PAGE_UP = 5,
  ACTION_PAGE_DOWN = 6,
  ACTION_NEXT = 7,      // Tab
  ACTION_PREVIOUS = 8,  // Shift+Tab
  ACTION_SELECT = 9,
  ACTION_PLUS = 10,
  ACTION_MINUS = 11,
  ACTION_BACKSPACE = 12,
  ACTION_ABORT = 13,
  ACTION_ALPHA = 14,
  ACTION_NUMERIC = 15,
  ACTION_SCROLL_UP = 16,  // scrolls the help text
  ACTION_SCROLL_DOWN = 17,
  ACTION_HOME = 18,
  ACTION_END = 19,
  ACTION_CLICK = 20,
  ACTION_DRAG = 21,
  ACTION_POINTER_EXTRA = 22,
  ACTION_SPACE = 24,
};

// A pointer event in text cells. `eventCode` is the pointer protocol's.
struct MOUSE_EVENT_RECORD {
  uint32_t row;
  uint32_t column;
  uint32_t eventCode;
};

// Defaults of the key and pointer action hooks. Controls run the hooks instead of calling these,
// so that a board can replace the mappings.
CONTROL_ACTION MapKeyToAction(KEY_RECORD key);
CONTROL_ACTION MapMouseToAction(const MOUSE_EVENT_RECORD* event);

CONTROL_ACTION RunKeyActionHook(const KEY_RECORD& key);
CONTROL_ACTION RunMouseActionHook(const MOUSE_EVENT_RECORD* event);
