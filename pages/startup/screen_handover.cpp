#include "pages/startup/screen_handover.h"

#include "gui/core/ui_system.h"
#include "gui/view/screen_surface.h"
#include "post/console/console.h"

namespace {

PointerProtocol* GetPointer() {
  const CPointerDeviceAdapter* device = GetUiSystem().GetPointerDevice();
  return device ? device->GetProtocol() : nullptr;
}

}  // namespace

ScreenHandover::ScreenHandover() : resolution_(GetScreenResolution()) {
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
  GetScreenSurface().CopyBackBufferToScreen();
}

bool IsPointerBusy() {
  PointerProtocol* pointer = GetPointer();
  return pointer && pointer->IsBusy(pointer);
}
