#include "pages/startup/screen_handover.h"

#include "gui/core/ui_system.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/view/screen_surface.h"
#include "platform/runtime/debug.h"
#include "post/console/console.h"

namespace {

PointerProtocol* GetPointer() {
  const CPointerDeviceAdapter* device = GetUiSystem().GetPointerDevice();
  return device ? device->GetProtocol() : nullptr;
}

bool HasSetupSize(const EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display.Mode->Info;
  return mode.HorizontalResolution == gScreenWidth && mode.VerticalResolution == gScreenHeight;
}

}  // namespace

ScreenHandover::ScreenHandover()
    : resolution_(GetScreenResolution()), display_(GetScreenSurface().GetDisplay()) {
  if (display_) mode_ = display_->Mode->Mode;
  GetScreenSurface().CopyScreenToBackBuffer();
  if (PointerProtocol* pointer = GetPointer()) {
    pointer->Suspend(pointer);
    pointer->Stop(pointer);
  }
}

ScreenHandover::~ScreenHandover() {
  if (PointerProtocol* pointer = GetPointer()) {
    pointer->SetMode(pointer, PointerMode::Graphical);
    pointer->Restart(pointer);
  }
  if (gGraphicsOutput) SetClosestGraphicsMode(resolution_);
  // The closest mode is found by querying each, and a query that is refused for want of memory
  // leaves its mode out; the mode that setup had is then set again by its number.
  if (display_ && !HasSetupSize(*display_)) {
    display_->SetMode(display_, mode_);
    if (!HasSetupSize(*display_)) DebugPrint("The graphics mode of setup could not be set again\n");
  }
  // Without the copy, the screen holds what the boot left on it, and only a whole repaint makes
  // it setup's again.
  if (!GetScreenSurface().CopyBackBufferToScreen()) {
    CDirtyRegionManager& screen = GetDirtyRegionManager();
    screen.AddDirtyRect(screen.GetScreenRect());
  }
}

bool IsPointerBusy() {
  PointerProtocol* pointer = GetPointer();
  return pointer && pointer->IsBusy(pointer);
}
