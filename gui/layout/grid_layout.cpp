#include "gui/layout/grid_layout.h"

#include <algorithm>

#include "gui/widgets/axis.h"

namespace {

// When placing from the bottom-right corner.
constexpr int32_t kRightMargin = 10;
constexpr int32_t kLeftwardGap = 15;

SkIRect GetFrame(const CView* child) {
  return SkIRect::MakeXYWH(child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight());
}

}  // namespace

int32_t CGridLayout::Place(CView* view, std::span<CView* const> children) {
  std::vector<CView*> order(children.begin(), children.end());
  if (fromBottomRight_) std::ranges::reverse(order);

  std::vector<SkIRect> taken;
  for (const CView* child : order) {
    if (child->IsPlacedByHand()) taken.push_back(GetFrame(child));
  }
  for (CView* child : order) {
    if (child->IsPlacedByHand()) continue;
    const SkIRect place = FindPlace(view, child, taken);
    UpdatePosition(child, Axis::Horizontal, place.left);
    UpdatePosition(child, Axis::Vertical, place.top);
    taken.push_back(place);
  }
  return MeasureExtent(children);
}

SkIRect CGridLayout::FindPlace(const CView* view, const CView* child,
                               std::span<const SkIRect> taken) const {
  const int32_t width = child->GetWidth();
  const int32_t height = child->GetHeight();
  int32_t x = fromBottomRight_ ? view->GetWidth() - kRightMargin - width : spacing_.startX;
  int32_t y = fromBottomRight_ ? view->GetHeight() - height : spacing_.startY;
  while (true) {
    const auto place = SkIRect::MakeXYWH(x, y, width, height);
    const auto obstacle =
        std::ranges::find_if(taken, [&](const SkIRect& other) { return other.intersects(place); });
    if (obstacle == taken.end()) return place;
    // A negative spacing would never get clear of the obstacle.
    x = fromBottomRight_ ? obstacle->left - width - kLeftwardGap
                         : obstacle->right + std::max(spacing_.spacingX, 0);
    if (fromBottomRight_ ? x < 0 : x + width > view->GetWidth()) {
      x = spacing_.startX;
      y = obstacle->bottom + std::max(spacing_.spacingY, 0);
    }
  }
}

// Counts the children up to the first hidden one.
int32_t CGridLayout::MeasureExtent(std::span<CView* const> children) const {
  if (children.empty() || !children.front()->IsVisible()) return 0;
  int32_t top = children.front()->GetY();
  int32_t bottom = top;
  for (const CView* child : children) {
    if (!child->IsVisible()) break;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, GetFrame(child).bottom);
  }
  return top == bottom ? 0 : bottom - top + 2 * spacing_.startY;
}
