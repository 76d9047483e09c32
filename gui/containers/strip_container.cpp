#include "gui/containers/strip_container.h"

#include <algorithm>

#include "gui/widgets/navigation.h"

CHorizontalStripContainer::CHorizontalStripContainer(CView* parent) : CPanelContainer(parent) {
  GetContent()->SetLayoutManager(layout_);
}

void CHorizontalStripContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  layout_->SetSpacing(ScaleSpacing(Style().layout));
  GetContent()->Relayout();
}

bool CHorizontalStripContainer::OnKey(CONTROL_ACTION action) {
  if (const auto direction = GetArrowDirection(action)) {
    return MoveFocusTo(
        GetFocusItem(*direction == Direction::Forward ? FocusItem::Next : FocusItem::Previous));
  }
  if (action != ACTION_HOME && action != ACTION_END) return false;
  MoveFocusTo(
      GetFocusItem(action == ACTION_HOME ? FocusItem::FirstEnabled : FocusItem::LastEnabled));
  return true;
}

void CHorizontalStripContainer::OnLeftUp(const POINTER_INPUT& /*input*/) {
  layout_->Drop(GetContent());
  std::vector<CView*> byX;
  for (CView* item : layout_->GetItems()) {
    if (!item->IsVisible()) continue;
    byX.insert(std::ranges::upper_bound(byX, item->GetX(), {}, &CView::GetX), item);
  }
  ReorderFocusItems(byX);
}
