// What the application does with the events that its page has left: keys, and screen regions.
#pragma once

#include <span>

#include "post/text/objects/object.h"
#include "post/text/objects/setup_hot_keys.h"

class Application;

class HotKey : public Object {
 public:
  explicit HotKey(const SETUP_HOT_KEY& row) : Object(gObjectMethods<HotKey>), row_(row) {}

  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  SETUP_HOT_KEY row_;
};

// A region of the screen, all four bounds included.
struct SETUP_HOT_CLICK {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  // `line` counts from the region's top. Null: the event is only swallowed.
  void (*handler)(Application& application, const ACTION_DATA& event, uint32_t line);
};

// The regions of the screen in its present size.
std::span<const SETUP_HOT_CLICK> GetSetupHotClicks();

class HotClick : public Object {
 public:
  explicit HotClick(const SETUP_HOT_CLICK& row) : Object(gObjectMethods<HotClick>), row_(row) {}

  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  SETUP_HOT_CLICK row_;
};
