#pragma once

#include <span>
#include <vector>

#include "gui/core/ref.h"
#include "gui/core/ui_system.h"
#include "gui/view/view.h"
#include "platform/gfx/bitmap.h"

// Collects what has to be redrawn. On the loop's render event it lets changed views redraw; on the
// paint event it composites the dirty rectangles into the frame and sends them to the screen.
class CDirtyRegionManager final : public CEventListener {
 public:
  // With more separate rectangles than this, the whole screen is repainted.
  static constexpr size_t kMaxRects = 40;

  // Allocates the frame at the root's size and starts listening; false without memory.
  bool Attach(CView* screenRoot, CView* cursor, CView* toolTip);

  CView* GetScreenRoot() const { return screenRoot_; }
  CView* GetCursorView() const { return cursorView_; }
  CView* GetToolTipView() const { return toolTipView_; }
  // The view that gets the keys while nothing has the focus.
  CView* GetPageView() const { return pageView_; }
  void SetPageView(CView* view) { pageView_ = view; }

  const SkIRect& GetScreenRect() const { return screenRect_; }
  // The composed screen, in Blt pixels.
  const SkBitmap& GetFrame() const { return frame_; }
  // What the next paint will cover; the rectangles never overlap.
  std::span<const SkIRect> GetDirtyRects() const { return rects_; }

  void RequestRender(CView* view);
  void AddDirtyRect(SkIRect area);

  void OnEvent(UiEvent kind) override;

 private:
  void Paint();

  WeakRef<CView> screenRoot_;
  WeakRef<CView> cursorView_;
  WeakRef<CView> toolTipView_;
  WeakRef<CView> pageView_;
  SkIRect screenRect_;
  SkBitmap frame_;
  std::vector<SkIRect> rects_;
};

CDirtyRegionManager& GetDirtyRegionManager();
