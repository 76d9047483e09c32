#include "gui/widgets/pointer_tip.h"

#include "gui/core/desktop.h"

namespace {

constexpr int32_t kRoomToTheRight = 115;
constexpr int32_t kRoomBelow = 57;
constexpr int32_t kDistanceBelowPointer = 32;
constexpr int32_t kInitialHeight = 25;

constexpr int32_t kEdgeMargin = 10;

SkIRect GetPointerBounds() { return GetDesktop().GetCursor()->GetView()->GetBounds(); }

bool HasRoomAtPointer() {
  const SkIRect pointer = GetPointerBounds();
  return GetDesktop().GetScreenRoot()->ContainsPoint(pointer.left + kRoomToTheRight,
                                                     pointer.top + kRoomBelow);
}

void ShowTipAt(int32_t x, std::u16string_view text, int32_t width) {
  CToolTip* tip = GetDesktop().GetToolTip();
  CView* view = tip->GetView();
  view->SetPosition(x, GetPointerBounds().top + kDistanceBelowPointer);
  view->SetSize(width, kInitialHeight);
  view->SetVisible(true);
  view->BringToFront();
  tip->SetText(text);
}

}  // namespace

void ShowPointerTip(std::u16string_view text, int32_t width) {
  if (HasRoomAtPointer()) ShowTipAt(GetPointerBounds().left, text, width);
}

void ShowPointerTipOnScreen(std::u16string_view text, int32_t width) {
  const int32_t atEdge = GetDesktop().GetContentRoot()->GetWidth() - width - kEdgeMargin;
  ShowTipAt(HasRoomAtPointer() ? GetPointerBounds().left : atEdge, text, width);
}

void HidePointerTip() {
  CView* tip = GetDesktop().GetToolTip()->GetView();
  tip->SetVisible(false);
  tip->SetPosition(0, 0);
  tip->SetSize(0, 0);
  tip->SendToBack();
}
