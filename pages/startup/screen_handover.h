#pragma once

#include "post/logo/graphics_mode.h"

// Lends the screen and the pointer to a boot option or an application for one scope. Afterwards
// the pointer runs again, and the graphics mode and the picture are as they were.
class ScreenHandover {
 public:
  ScreenHandover();
  ScreenHandover(const ScreenHandover&) = delete;
  ScreenHandover& operator=(const ScreenHandover&) = delete;
  ~ScreenHandover();

 private:
  SCREEN_SIZE resolution_;
};

// Whether the user is working with the pointer, so that slow periodic work should wait.
bool IsPointerBusy();
