#include "gui/controls/blt_window.h"

#include "gui/view/screen_surface.h"

namespace {

constexpr SkColor kFrameColour = 0xFFF08040;
constexpr SkColor kContentColour = 0xFFEFEFEF;
constexpr int32_t kFrameWidth = 2;
constexpr int32_t kContentPerTitle = 5;  // the ratio of their heights

// No screen is as large. Below it no size or position can overflow.
constexpr uint32_t kMaxCoordinate = 0x4000;

// Where the two edges cannot both be on the screen, the leading one is.
int32_t PullOntoScreen(int32_t position, int32_t size, uint32_t screenSize) {
  return std::max(std::min(position, static_cast<int32_t>(screenSize) - size), 0);
}

}  // namespace

CBltWindow::CBltWindow(CView* parent, BltRedirectProtocol* component)
    : CContainer(parent), component_(component), content_(Create<CView>(GetContentView())) {
  GetView()->SetBackgroundColour(kFrameColour);
  SetFocusable(true);
  content_->SetBackgroundColour(kContentColour);
  content_->SetFocusable(true);
  content_->SetAcceptsInput(true);
  content_->SetPosition(kFrameWidth, titleHeight_);
}

void CBltWindow::RefreshContent(bool copyPixels, ByteView pixels) {
  if (!component_) return;
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  component_->GetPosition(component_, 0, &y, &x);
  component_->GetSize(component_, &width, &height);
  if (std::max({x, y, width, height}) > kMaxCoordinate) return;
  const size_t size = size_t{width} * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  if (!copyPixels && pixels.size() < size) return;

  FrameContent(SkIRect::MakeXYWH(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                 static_cast<int32_t>(width), static_cast<int32_t>(height)));
  if (!copyPixels) return ShowPixels(pixels);
  Buffer copy = Buffer::Allocate(size);
  void* filled = copy.data();
  if (!copy || IsError(component_->GetPixels(component_, &filled)) || !filled) return;
  ShowPixels({static_cast<const uint8_t*>(filled), size});
}

void CBltWindow::FrameContent(const SkIRect& content) {
  if (content.height() != 0) titleHeight_ = content.height() / kContentPerTitle;
  CView* view = GetView();
  UpdatePosition(content_, Axis::Vertical, titleHeight_);
  UpdatePosition(view, Axis::Horizontal, content.left - kFrameWidth);
  UpdatePosition(view, Axis::Vertical, content.top - titleHeight_);
  UpdateLength(view, Axis::Horizontal, content.width() + 2 * kFrameWidth);
  UpdateLength(view, Axis::Vertical, titleHeight_ + content.height() + kFrameWidth);
}

void CBltWindow::ShowPixels(ByteView pixels) {
  content_->SetImageShown(true);
  content_->SetImageFromMemory(pixels, BltRedirectProtocol::kGuid);
}

void CBltWindow::OnLeftDown(const POINTER_INPUT& input) {
  SetMovable(input.target == GetView());
  CContainer::OnLeftDown(input);
  dragging_ = true;
}

void CBltWindow::OnLeftUp(const POINTER_INPUT& input) {
  CContainer::OnLeftUp(input);
  dragging_ = false;
  SetMovable(false);

  CView* view = GetView();
  view->SetPosition(PullOntoScreen(view->GetAbsoluteX(), view->GetWidth(), gScreenWidth),
                    PullOntoScreen(view->GetAbsoluteY(), view->GetHeight(), gScreenHeight));
  if (!component_) return;
  component_->SetPosition(component_, 0, static_cast<uint32_t>(content_->GetAbsoluteY()),
                          static_cast<uint32_t>(content_->GetAbsoluteX()));
}

void CBltWindow::OnWidthChanged() {
  CContainer::OnWidthChanged();
  content_->SetWidth(GetContentView()->GetWidth() - 2 * kFrameWidth);
}

void CBltWindow::OnHeightChanged() {
  CContainer::OnHeightChanged();
  content_->SetHeight(GetContentView()->GetHeight() - titleHeight_ - kFrameWidth);
}
