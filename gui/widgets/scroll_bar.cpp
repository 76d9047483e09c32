#include "gui/widgets/scroll_bar.h"

#include "gui/widgets/navigation.h"
#include "gui/widgets/widget.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kThumbWidth = 3;
constexpr int32_t kFallbackThumbLength = 10;

}  // namespace

CScrollBar::CScrollBar(CView* parent, DragAxes axes)
    : vertical_(axes == DragAxes::Vertical), scroller_(axes) {
  CView* viewport = CreateView(parent);
  viewport->SetClipChildren(true);
  viewport->SetAcceptsInput(true);
  viewport->SetHasContent(vertical_);
}

void CScrollBar::SetContent(CView* content) {
  content_ = content;
  scroller_.SetView(content);
  UpdateLimits();
  content->AddListener(this, kWidthChanged | kHeightChanged, [this] { UpdateLimits(); });
  content->AddListener(this, kYChanged, [this] { UpdateThumb(); });
}

void CScrollBar::UpdateLimits() {
  if (!content_) return;
  scroller_.SetLimits({.minX = GetView()->GetWidth() - content_->GetWidth(),
                       .minY = GetView()->GetHeight() - content_->GetHeight(),
                       .maxX = 0,
                       .maxY = 0});
  UpdateThumb();
}

void CScrollBar::UpdateThumb() {
  const SkIRect thumb = GetThumb();
  if (std::exchange(shownThumb_, thumb) != thumb) GetView()->Redraw();
}

SkIRect CScrollBar::GetThumb() const {
  if (!vertical_ || !content_) return {};
  const int32_t viewport = GetView()->GetHeight();
  const int32_t content = content_->GetHeight();
  if (viewport <= 0 || content <= viewport) return {};
  int32_t length = viewport - (content - viewport) * viewport / content;
  if (length == 0) length = kFallbackThumbLength;
  const int32_t top = std::min(-(content_->GetY() * viewport / content), viewport - length);
  return SkIRect::MakeXYWH(GetView()->GetWidth() - kThumbInset, top, kThumbWidth, length);
}

void CScrollBar::Draw(SkCanvas& canvas) {
  const SkIRect thumb = GetThumb();
  if (thumb.isEmpty()) return;
  canvas.drawRect(SkRect::Make(thumb), {.color = kColorWhite, .antiAlias = true});
}

void CScrollBar::OnLeftDown(const POINTER_INPUT& input) {
  const VIEW_POINT point = GetPointIn(GetView(), input);
  scroller_.GetTracker().SetInverseDrag(GetThumb().translated(1, 1).contains(point.x, point.y));
  scroller_.Begin();
}

void CScrollBar::OnLeftUp(const POINTER_INPUT& input) {
  scroller_.Fling();
  CElement::OnLeftUp(input);
}

void CScrollBar::OnEvent(Notification code) {
  if (ToAction(code) != ACTION_NONE || code == Notification::ApplyOrder ||
      code == Notification::ScrollIntoView || code == Notification::FocusGained ||
      code == Notification::FocusLost) {
    GetView()->BubbleEvent(code);
  }
}
