#pragma once

#include <optional>

#include "gui/core/ref.h"
#include "gui/input/pointer_listener.h"
#include "gui/view/view.h"

// Hit-tests the scene, tracks the pressed and the hovered view and recognises clicks.
class CInputDispatcher final : public CPointerListener {
 public:
  CInputDispatcher();

  void SetHitTestRoot(CView* root) { root_ = root; }
  // The coming release of the held button will not be a click.
  void CancelClick() { press_.reset(); }

  void Move(int32_t x, int32_t y) override;
  void LeftDown(int32_t x, int32_t y) override;
  void LeftUp(int32_t x, int32_t y) override;
  void RightDown(int32_t x, int32_t y) override;
  void RightUp(int32_t x, int32_t y) override;
  void Code4(int32_t x, int32_t y) override;
  void ResetHover() override;

 private:
  struct PRESS_POINT {
    int32_t x;
    int32_t y;
  };

  Ref<CView> HitTest(int32_t x, int32_t y) const;

  WeakRef<CView> root_;
  WeakRef<CView> pressed_;
  WeakRef<CView> hovered_;
  std::optional<PRESS_POINT> press_;
};

CInputDispatcher& GetInputDispatcher();
