#include "gui/widgets/pointer_tip.h"

#include "gui/core/desktop.h"

namespace {

constexpr int32_t kRoomToTheRight = 115;
constexpr int32_t kRoomBelow = 57;
constexpr int32_t kDistanceBelowPointer = 32;
constexpr int32_t kInitialHeight = 25;

}  // namespace

void ShowPointerTip(std::u16string_view text, int32_t width) {
  const CDesktop& desktop = GetDesktop();
  const SkIRect pointer = desktop.GetCursor()->GetView()->GetBounds();
  if (!desktop.GetScreenRoot()->ContainsPoint(pointer.left + kRoomToTheRight,
                                              pointer.top + kRoomBelow)) {
    return;
  }
  CView* tip = desktop.GetToolTip()->GetView();
  tip->SetPosition(pointer.left, pointer.top + kDistanceBelowPointer);
  tip->SetSize(width, kInitialHeight);
  tip->SetVisible(true);
  tip->BringToFront();
  desktop.GetToolTip()->SetText(text);
}

void HidePointerTip() {
  CView* tip = GetDesktop().GetToolTip()->GetView();
  tip->SetVisible(false);
  tip->SetPosition(0, 0);
  tip->SetSize(0, 0);
  tip->SendToBack();
}
