#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/graphics.h"

extern uint32_t gScreenWidth;
extern uint32_t gScreenHeight;
// The screen's size over 1024 x 768, the size that layouts are written for.
extern float gScaleX;
extern float gScaleY;

// The display that the toolkit paints on.
class CScreenSurface {
 public:
  // Takes the screen size and the scale factors from the display's current mode.
  void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* display);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetDisplay() const { return display_; }

  // Save and restore the whole screen around somebody else's drawing. The restore releases the
  // copy, and is false when it could not bring the whole screen back: when the copy could not be
  // made, or the mode is another, so that the screen is to be painted again.
  void CopyScreenToBackBuffer();
  bool CopyBackBufferToScreen();

  // The pixels are a whole frame of the screen's size.
  void CopyRectsToScreen(std::span<const SkIRect> rects, const uint32_t* pixels);
  void Clear();

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display_ = nullptr;
  Buffer backBuffer_;
  uint32_t backWidth_ = 0;
  uint32_t backHeight_ = 0;
};

CScreenSurface& GetScreenSurface();
