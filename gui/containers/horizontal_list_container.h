#pragma once

#include "gui/containers/scrolling_container.h"
#include "gui/layout/list_layout.h"

// A scrolling row of widgets, such as tabs. The arrows move the focus along it and wrap at its
// ends.
class CHorizontalListContainer final : public CScrollingContainer {
 public:
  static constexpr char16_t kKind[] = u"CHorizontalListContainer";

  explicit CHorizontalListContainer(CView* parent);

  void SetAttributes(AttributeList list) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnEvent(Notification code) override;

 private:
  bool Step(Direction direction);
  void PassLeftOn();

  Ref<CVerticalListLayout> layout_ = Make<CVerticalListLayout>(Axis::Horizontal);
  bool selectOnFocus_ = false;
  bool noWrap_ = false;
  bool passingLeftOn_ = false;
};
