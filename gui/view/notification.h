#pragma once

#include <cstdint>

// What widgets tell each other through CView::PostEvent, BubbleEvent and BroadcastEvent.
enum class Notification : uint32_t {
  ApplyOrder = 3,  // a child changed size or place: re-link and arrange the children

  // Navigation keys that the focused widget left to its container.
  Left = 0x9006,
  Right = 0x9007,
  Up = 0x9008,
  Down = 0x9009,
  Next = 0x900D,
  PageUp = 0x9010,
  PageDown = 0x9011,
  Home = 0x9012,
  End = 0x9013,

  ScrollIntoView = 0x900C,
  Collapse = 0x900E,
  Expand = 0x900F,

  FocusGained = 0x10001,
  FocusLost = 0x10002,
  PointerEntered = 0x10003,
  PointerLeft = 0x10004,
  Redraw = 0x10009,
};
