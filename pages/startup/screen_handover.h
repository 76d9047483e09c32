#pragma once

#include <cstdint>

#include "platform/uefi/graphics.h"
#include "post/logo/graphics_mode.h"

// Lends the screen and the pointer to a boot option or an application for one scope. Afterwards
// the pointer runs again, the graphics mode is setup's, and the screen shows setup: its copy, or a
// whole repaint when the copy could not be made.
class ScreenHandover {
 public:
  ScreenHandover();
  ScreenHandover(const ScreenHandover&) = delete;
  ScreenHandover& operator=(const ScreenHandover&) = delete;
  ~ScreenHandover();

 private:
  SCREEN_SIZE resolution_;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display_;
  uint32_t mode_ = 0;
};

// Whether the user is working with the pointer, so that slow periodic work should wait.
bool IsPointerBusy();
