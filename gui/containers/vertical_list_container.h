#pragma once

#include <optional>

#include "gui/containers/scrolling_container.h"
#include "gui/layout/list_layout.h"

// A scrolling column of widgets that keeps the focused one in view.
class CVerticalListContainer final : public CScrollingContainer {
 public:
  static constexpr char16_t kKind[] = u"CVerticalListContainer";

  explicit CVerticalListContainer(CView* parent);

  // Scrolls to the last item and makes it the remembered one, without moving the focus there.
  void RevealLastItem();
  // Stops any scrolling under way and puts the column at this y.
  void ScrollTo(int32_t y);

  void SetAttributes(AttributeList list) override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnEvent(Notification code) override;

 private:
  void Step(Direction direction);
  // Scrolls to that end of the list and returns the view there that can take the focus.
  CView* ScrollToEnd(Direction direction);
  std::optional<int32_t> GetPageStep(Direction direction);
  void PageUp();
  void PageDown();
  void FocusFirstInView();
  void PlaceFocusInView();

  Ref<CVerticalListLayout> layout_ = Make<CVerticalListLayout>();
};
