#pragma once

#include <optional>

#include "gui/containers/panel_container.h"
#include "gui/layout/list_layout.h"

// A panel that slides in when the pointer enters its top-right corner and out when the pointer
// leaves it to the left. Once closed it is hidden, until its page shows it again.
class CSlideOutContainer final : public CPanelContainer {
 public:
  explicit CSlideOutContainer(CView* parent);

  void SetAttributes(AttributeList list) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnEvent(Notification code) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;

 private:
  static constexpr uint32_t kSlideMs = 700;

  void Slide(bool open);
  void OnSlideEnd();

  Ref<CVerticalListLayout> layout_ = Make<CVerticalListLayout>();
  CViewMover slide_{kSlideMs, [this] { OnSlideEnd(); }};
  std::optional<VIEW_POINT> home_;
  bool open_ = false;
};
