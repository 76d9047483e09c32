#include "pages/front/reorder_strip.h"

#include <algorithm>

#include "gui/containers/scroll_list_container.h"
#include "pages/model/node_widgets.h"

namespace {

// Widgets that are made later must come in the order of the ids, which they get by position.
void SortNodesLikeViews(GUI_NODE& strip) {
  auto next = strip.children.begin();
  for (const CView* view = strip.Widget()->GetContent()->GetFirstChild(); view;
       view = view->GetNextSibling()) {
    const auto node = std::find_if(next, strip.children.end(),
                                   [view](const GUI_NODE* item) { return item->View() == view; });
    if (node != strip.children.end()) std::iter_swap(next++, node);
  }
}

}  // namespace

void FillReorderStrip(GUI_NODE& strip, const IdList& ids,
                      const std::function<void(uint16_t id)>& appendItem,
                      std::function<void(const IdList&)> onReorder) {
  FreeChildNodes(strip);
  for (const uint16_t id : ids) appendItem(id);
  strip.text = ids;
  strip.behaviour.textStyle = TextStyle::Order;
  strip.behaviour.onValue = [&strip, onReorder = std::move(onReorder)](const WidgetValue& order) {
    if (order == strip.text) return;
    SortNodesLikeViews(strip);
    strip.text = order;
    onReorder(IdList(order.Ids().begin(), order.Ids().end()));
  };
  strip.RaiseRefresh(RefreshLevel::Text);
  if (auto* list = strip.WidgetAs<CHorizontalScrollContainer>()) list->ResetScroll();
}

void MoveStripItemByKey(GUI_NODE& /*page*/, WIDGET_EVENT& event) {
  if (event.action != ACTION_PLUS && event.action != ACTION_MINUS) return;
  GUI_NODE* item = GetFocusedNode();
  if (!item || !item->parent || item->parent->kind != WidgetKind::HorizontalScroll) return;
  event.handled = true;

  GUI_NODE& strip = *item->parent;
  IdList ids(strip.text.Ids().begin(), strip.text.Ids().end());
  const size_t from =
      std::ranges::find(strip.children, item, &Ref<GUI_NODE>::Get) - strip.children.begin();
  const size_t to = event.action == ACTION_PLUS ? from - 1 : from + 1;
  if (to >= ids.size()) return;
  std::swap(ids[from], ids[to]);
  std::swap(strip.children[from], strip.children[to]);
  ForEachChildNode(strip, DestroyNodeWidgets);
  strip.behaviour.onValue(ids);
  UpdateNode(&strip);
  FocusNode(item);
}
