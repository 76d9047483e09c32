#include "gui/view/dirty_region_manager.h"

#include <algorithm>

#include "gui/core/singleton.h"
#include "gui/view/compositor.h"
#include "gui/view/screen_surface.h"

CDirtyRegionManager& GetDirtyRegionManager() { return Singleton<CDirtyRegionManager>::Get(); }

bool CDirtyRegionManager::Attach(CView* screenRoot, CView* cursor, CView* toolTip) {
  if (!frame_.allocPixels(screenRoot->GetWidth(), screenRoot->GetHeight())) return false;
  frame_.eraseColor(kColorBlack);
  screenRoot_ = screenRoot;
  cursorView_ = cursor;
  toolTipView_ = toolTip;
  screenRect_ = screenRoot->GetBounds();
  GetUiSystem().AddEventListener(this, UiEvent::Render);
  GetUiSystem().AddEventListener(this, UiEvent::Paint);
  AddDirtyRect(screenRect_);
  return true;
}

void CDirtyRegionManager::RequestRender(CView* view) {
  view->MarkChanged();
  GetUiSystem().Request(UiEvent::Render);
}

// Merging repeats until nothing overlaps, or translucent layers would be blended twice.
void CDirtyRegionManager::AddDirtyRect(SkIRect area) {
  area = area.intersection(screenRect_);
  if (area.isEmpty()) return;
  const auto overlaps = [&area](const SkIRect& held) { return held.intersects(area); };
  for (auto held = std::ranges::find_if(rects_, overlaps); held != rects_.end();
       held = std::ranges::find_if(rects_, overlaps)) {
    area = area.joined(*held);
    rects_.erase(held);
  }
  rects_.push_back(area);
  if (rects_.size() > kMaxRects) rects_ = {screenRect_};
  GetUiSystem().Request(UiEvent::Paint);
}

void CDirtyRegionManager::OnEvent(UiEvent kind) {
  if (!screenRoot_) return;
  if (kind == UiEvent::Render) screenRoot_->RenderToLayer();
  if (kind == UiEvent::Paint) Paint();
}

void CDirtyRegionManager::Paint() {
  if (rects_.empty()) return;
  if (CCompositor::NeedsWholeScreen()) rects_ = {screenRect_};
  const std::vector<SkIRect> rects = std::exchange(rects_, {});
  CCompositor(screenRoot_, frame_).Composite(rects);
  GetScreenSurface().CopyRectsToScreen(rects, frame_.pixels().data());
}
