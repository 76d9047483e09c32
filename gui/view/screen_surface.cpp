#include "gui/view/screen_surface.h"

#include "gui/core/singleton.h"

uint32_t gScreenWidth = 0;
uint32_t gScreenHeight = 0;
float gScaleX = 1.0f;
float gScaleY = 1.0f;

namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr float kLayoutWidth = 1024;
constexpr float kLayoutHeight = 768;

}  // namespace

CScreenSurface& GetScreenSurface() { return Singleton<CScreenSurface>::Get(); }

void CScreenSurface::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) {
  display_ = display;
  backBuffer_ = {};
  gScreenWidth = display->Mode->Info->HorizontalResolution;
  gScreenHeight = display->Mode->Info->VerticalResolution;
  gScaleX = gScreenWidth / kLayoutWidth;
  gScaleY = gScreenHeight / kLayoutHeight;
}

void CScreenSurface::CopyScreenToBackBuffer() {
  if (!display_) return;
  backWidth_ = display_->Mode->Info->HorizontalResolution;
  backHeight_ = display_->Mode->Info->VerticalResolution;
  backBuffer_ = {};
  backBuffer_ = Buffer::Allocate(size_t{backWidth_} * backHeight_ * sizeof(BltPixel));
  if (!backBuffer_) return;
  if (IsError(display_->Blt(display_, backBuffer_.As<BltPixel>().data(), EfiBltVideoToBltBuffer, 0,
                            0, 0, 0, backWidth_, backHeight_, backWidth_ * sizeof(BltPixel)))) {
    backBuffer_ = {};
  }
}

// The mode may have changed since the screen was saved; only what both sizes share is copied.
bool CScreenSurface::CopyBackBufferToScreen() {
  Buffer copy = std::move(backBuffer_);
  if (!copy || !display_) return false;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display_->Mode->Info;
  const EFI_STATUS status =
      display_->Blt(display_, copy.As<BltPixel>().data(), EfiBltBufferToVideo, 0, 0, 0, 0,
                    std::min(backWidth_, mode.HorizontalResolution),
                    std::min(backHeight_, mode.VerticalResolution), backWidth_ * sizeof(BltPixel));
  return !IsError(status) && backWidth_ == mode.HorizontalResolution &&
         backHeight_ == mode.VerticalResolution;
}

void CScreenSurface::CopyRectsToScreen(std::span<const SkIRect> rects, const uint32_t* pixels) {
  if (!display_) return;
  auto* frame = reinterpret_cast<BltPixel*>(const_cast<uint32_t*>(pixels));
  for (const SkIRect& rect : rects) {
    display_->Blt(display_, frame, EfiBltBufferToVideo, rect.left, rect.top, rect.left, rect.top,
                  rect.width(), rect.height(), gScreenWidth * sizeof(BltPixel));
  }
}

void CScreenSurface::Clear() {
  if (!display_) return;
  BltPixel black{};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display_->Mode->Info;
  display_->Blt(display_, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                mode.VerticalResolution, 0);
}
