#pragma once

#include <span>
#include <vector>

#include "gui/view/view.h"

// One paint pass. The scene is walked from front to back to find what shows in the dirty
// rectangles, stopping where opaque layers cover them, and that is then drawn from back to front.
// Pages that lie behind the current one thus cost nothing.
class CCompositor {
 public:
  CCompositor(CView* root, SkBitmap& frame) : root_(root), frame_(frame) {}

  // The rectangles must not overlap. What no view covers becomes black.
  void Composite(std::span<const SkIRect> rects);

  // A blur spreads every change, so while any view blurs, each paint must cover the whole screen.
  static bool NeedsWholeScreen() { return blurringViews_ != 0; }
  static void CountBlurringView(bool added) { blurringViews_ += added ? 1 : -1; }

  // The view's alpha times that of each ancestor up to, but without, `top`.
  static uint8_t AlphaBelow(const CView* view, const CView* top);

 private:
  enum class Work { Layer, Subtree, Blur };
  struct STEP {
    Work work;
    Ref<CView> view;
    SkIRect clip;
  };

  void Collect(CView* view, const SkIRect& clip);
  void CollectContent(CView* view, SkIRect clip);
  void CollectLayer(CView* view, const SkIRect& clip);
  bool IsUncovered(const SkIRect& area) const;
  void AddSteps(Work work, CView* view, const SkIRect& area);
  void Cover(const SkIRect& area);

  void Run(const STEP& step, SkCanvas& canvas);
  static void DrawLayer(CView* view, SkCanvas& canvas, const CView* top);
  static void DrawSubtree(CView* view, SkCanvas& canvas, const SkIRect& limit, const CView* top);
  static void DrawSnapshot(CView* view, SkCanvas& canvas, const CView* top);
  void DropUnseenLayers();
  static void DropLayersExcept(CView* view, std::span<CView* const> sortedKeepers);

  static inline int32_t blurringViews_ = 0;

  CView* root_;
  SkBitmap& frame_;
  std::vector<SkIRect> uncovered_;
  std::vector<STEP> steps_;
};
