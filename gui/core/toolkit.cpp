#include "gui/core/toolkit.h"

#include "gui/animation/animation.h"
#include "gui/animation/delegate.h"
#include "gui/animation/timer_manager.h"
#include "gui/core/desktop.h"
#include "gui/core/singleton.h"
#include "gui/core/ui_system.h"
#include "gui/images/image_cache.h"
#include "gui/input/focus_list.h"
#include "gui/input/input_dispatcher.h"
#include "gui/text/font_table.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/view/layer.h"
#include "gui/view/screen_surface.h"
#include "platform/gfx/typeface.h"
#include "platform/protocols/vendor_image.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/services.h"

namespace {

void StartPointer(PointerProtocol* pointer) {
  pointer->SetArea(pointer, 0, 0, gScreenWidth, gScreenHeight);
  pointer->SetMode(pointer, PointerMode::Graphical);
  pointer->SetCursorState(pointer, PointerCursor::DrawnByCaller);
  GetUiSystem().SetPointerDevice(std::make_unique<CPointerDeviceAdapter>(pointer));
}

void StopPointer() {
  const CPointerDeviceAdapter* device = GetUiSystem().GetPointerDevice();
  if (device) device->GetProtocol()->Stop(device->GetProtocol());
}

template <typename... Services>
void ResetServices() {
  (Singleton<Services>::Reset(), ...);
}

}  // namespace

EFI_STATUS StartToolkit(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) {
  GetScreenSurface().Attach(display);
  auto* pointer = LocateProtocol<PointerProtocol>();
  if (!pointer) {
    // Setup does not open without the board's pointer protocol; the log tells why.
    DebugPrint("Setup cannot start: no pointer protocol\n");
    return EFI_NOT_FOUND;
  }
  StartPointer(pointer);
  if (auto* skin = LocateProtocol<VendorImageProtocol>()) {
    skin->LoadPackage(&ZELT_GUI_IMAGE_PACKAGE_GUID);
  }
  LoadGuiFonts();

  const CDesktop& desktop = GetDesktop();
  GetInputDispatcher().SetHitTestRoot(desktop.GetContentRoot());
  if (!GetDirtyRegionManager().Attach(desktop.GetScreenRoot(), desktop.GetCursor()->GetView(),
                                      desktop.GetToolTip()->GetView())) {
    StopToolkit();
    return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

void StopToolkit() {
  DestroyDesktop();
  if (auto* skin = LocateProtocol<VendorImageProtocol>()) {
    skin->ReleasePackage(&ZELT_GUI_IMAGE_PACKAGE_GUID);
  }
  GetScreenSurface().Clear();
  StopPointer();
  ResetServices<CDelegateQueue, CAnimationManager, CTimerManager, CFocusList, CInputDispatcher,
                CDirtyRegionManager, CImageCache, CScreenSurface, CUiSystem>();
  CLayer::ReleaseScratch();
  ReleaseGuiFonts();
  SkFontHost::Release();
  gModalSinglePass = false;
  gPageRefreshRequested = false;
}
