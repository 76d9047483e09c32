#include "pages/model/node_widgets.h"

#include "engine/base/hii_strings.h"
#include "gui/animation/delegate.h"
#include "gui/core/desktop.h"
#include "pages/model/event_dispatch.h"
#include "pages/model/node_layout.h"
#include "pages/model/page_display.h"
#include "pages/model/widget_factory.h"

bool gPageFocusReset = false;

namespace {

// For visits that call no handler.
template <typename Visit>
void ForEachNode(GUI_NODE& node, Visit visit) {
  visit(node);
  for (GUI_NODE* child : node.children) ForEachNode(*child, visit);
}

bool IsPutAside(const GUI_NODE& node) {
  return node.dormant || (node.parent && IsPutAside(*node.parent));
}

CView* GetParentView(const GUI_NODE& node) {
  if (!node.parent) return GetDesktop().GetContentRoot();
  CContainer* widget = node.parent->Widget();
  return widget ? widget->GetContent() : node.parent->View();
}

void MakeMissingWidgets(GUI_NODE& node, std::vector<Ref<GUI_NODE>>& made) {
  if (node.dormant) return;
  if (!node.View()) {
    CView* parent = GetParentView(node);
    node.view = parent ? CreateNodeWidget(node.kind, parent) : nullptr;
    if (!node.View()) return;
    node.refreshLevel = RefreshLevel::Rebuild;
    made.emplace_back(&node);
  }
  for (GUI_NODE* child : node.children) MakeMissingWidgets(*child, made);
}

void BindNodeWidget(GUI_NODE& node) {
  CContainer* widget = node.Widget();
  if (!widget) return;
  widget->SetId(&node);
  const std::vector<GUI_ATTRIBUTE> attributes = BuildAttributeList(node);
  if (!attributes.empty()) widget->SetAttributes(attributes);
  if (HasHandler(node)) widget->SetCallback(DispatchGuiEvent);
}

// The widget may outlive its node, if a handler of its own is running.
void UnbindNodeWidget(GUI_NODE& node) {
  if (CContainer* widget = node.Widget()) {
    widget->SetId(nullptr);
    widget->SetCallback({});
  }
  node.view = nullptr;
}

void TakeFocusFrom(const CView* view) {
  const Ref<CView> focused = GetFocusList().GetItem(FocusItem::Current);
  if (!focused || (focused.Get() != view && !IsDescendantOf(focused, view))) return;
  GetFocusList().RemoveFocus(focused);
  GetFocusList().AddItem(focused, false);
}

// An edit box takes no keys until it was given a text, if only an empty one.
bool HasText(const GUI_NODE& node) {
  return node.behaviour.value || !node.text.IsEmpty() || node.stringId != StringId{} ||
         node.kind == WidgetKind::EditBox;
}

WidgetValue MakeNodeText(const GUI_NODE& node) {
  if (node.behaviour.value) return node.behaviour.value();
  return node.text.IsEmpty() ? WidgetValue(GetString(node.stringId)) : node.text;
}

TextStyle GetTextStyle(const GUI_NODE& node) {
  const TextStyle given = node.behaviour.textStyle;
  return given != TextStyle::None ? given : GetDefaultTextStyle(node.kind);
}

ValueStyle GetNumberValueStyle(TextStyle style) {
  switch (style) {
    case TextStyle::Signed8: return ValueStyle::Signed8;
    case TextStyle::Signed16: return ValueStyle::Signed16;
    case TextStyle::Signed32: return ValueStyle::Signed32;
    case TextStyle::Signed64: return ValueStyle::Signed64;
    case TextStyle::Unsigned8: return ValueStyle::Unsigned8;
    case TextStyle::Unsigned16: return ValueStyle::Unsigned16;
    case TextStyle::Unsigned32: return ValueStyle::Unsigned32;
    default: return ValueStyle::Unsigned64;
  }
}

ValueStyle GetValueStyle(const GUI_NODE& node, const ValueData& data) {
  if (node.behaviour.valueStyle != ValueStyle::None) return node.behaviour.valueStyle;
  if (node.kind == WidgetKind::ProgressBar) return ValueStyle::Progress;
  if (std::holds_alternative<LENGTH_RANGE>(data)) return ValueStyle::Length;
  if (std::holds_alternative<OPTION_LIST>(data)) return ValueStyle::List;
  if (std::holds_alternative<NUMBER_RANGE>(data)) return GetNumberValueStyle(GetTextStyle(node));
  return ValueStyle::None;
}

// Each step asks for the widget only after the behaviour has run, which may have released it.
void RefreshNodeData(GUI_NODE& node) {
  ValueData data = node.behaviour.data ? node.behaviour.data() : ValueData{};
  const ValueStyle style = GetValueStyle(node, data);
  CContainer* widget = node.Widget();
  if (!widget) return;
  widget->SetFocusable(IsFocusableKind(node.kind) && !node.behaviour.unfocusable);
  if (style != ValueStyle::None) widget->SetValueStyle(style);
  if (node.behaviour.data) widget->SetData(std::move(data));
  widget->SetTextStyle(GetTextStyle(node));
}

void RefreshNodeText(GUI_NODE& node) {
  if (!HasText(node)) return;
  WidgetValue value = MakeNodeText(node);
  if (CContainer* widget = node.Widget()) widget->SetText(value);
  value.Wipe();
}

void RefreshNodeState(GUI_NODE& node) {
  if (node.behaviour.state) node.state = node.behaviour.state();
  if (CContainer* widget = node.Widget()) widget->SetState(node.state);
}

void RefreshSubtree(GUI_NODE& node) {
  if (node.dormant || !node.View()) return;
  if (node.refreshLevel == RefreshLevel::Remake) {
    GetUiSystem().ResetPointerHover();
    DestroyNodeWidgets(node);
    CreateNodeWidgets(node);
  }
  const RefreshLevel level = std::exchange(node.refreshLevel, RefreshLevel::None);
  if (level >= RefreshLevel::Rebuild) RefreshNodeData(node);
  if (level >= RefreshLevel::Text) RefreshNodeText(node);
  if (level >= RefreshLevel::State) RefreshNodeState(node);
  CContainer* widget = node.Widget();
  const bool mayHaveChanged = level != RefreshLevel::None || gPageFocusReset;
  if (widget && mayHaveChanged && IsOnCurrentPage(node)) widget->RegisterFocus();
  ForEachChildNode(node, RefreshSubtree);
}

void MarkOwnRefresh(GUI_NODE& node) {
  if (node.behaviour.state) node.RaiseRefresh(RefreshLevel::State);
  if (HasText(node)) node.RaiseRefresh(RefreshLevel::Text);
  if (node.behaviour.data) node.RaiseRefresh(RefreshLevel::Rebuild);
}

void ShowChange(GUI_NODE& node, RefreshLevel level) {
  node.RaiseRefresh(level);
  if (node.View()) RefreshNode(&node);
}

}  // namespace

void CreateNodeWidgets(GUI_NODE& node) {
  std::vector<Ref<GUI_NODE>> made;
  MakeMissingWidgets(node, made);
  for (GUI_NODE* fresh : made) BindNodeWidget(*fresh);
}

void DestroyNodeWidgets(GUI_NODE& node) {
  const Ref<CView> view = node.View();
  if (!view) return;
  ForEachNode(node, UnbindNodeWidget);
  TakeFocusFrom(view);
  if (CView* parent = view->GetParent()) parent->RemoveChild(view);
}

void RefreshNode(GUI_NODE* node) {
  if (!node || IsPutAside(*node) || !(node->parent ? node->parent : node)->View()) return;
  const Ref<GUI_NODE> keepAlive = node;
  CreateNodeWidgets(*node);
  RefreshSubtree(*node);
}

void MarkNodeRefresh(GUI_NODE* node) {
  if (node) ForEachNode(*node, MarkOwnRefresh);
}

void UpdateNode(GUI_NODE* node) {
  MarkNodeRefresh(node);
  RefreshNode(node);
}

void MarkAllPagesRefresh() {
  for (GUI_NODE* page : GetAllPages()) MarkNodeRefresh(page);
}

void SetNodeText(GUI_NODE* node, WidgetValue text) {
  if (!node) return;
  node->text.Wipe();
  node->text = text.IsEmpty() ? WidgetValue(u"") : std::move(text);
  ShowChange(*node, RefreshLevel::Text);
}

void SetNodeText(GUI_NODE* node, StringId text) {
  if (!node) return;
  node->text.Wipe();
  node->stringId = text;
  if (text == StringId{}) node->text = u"";
  ShowChange(*node, RefreshLevel::Text);
}

void SetNodeState(GUI_NODE* node, WidgetState state) {
  if (!node) return;
  node->state = state;
  ShowChange(*node, RefreshLevel::State);
}

void SetNodeShown(GUI_NODE* node, bool shown) {
  if (!node) return;
  const Ref<GUI_NODE> keepAlive = node;
  if (!shown && node->View()) TakeFocusFrom(node->View());
  if (CView* view = node->View()) view->SetVisible(shown);
  if (std::exchange(node->dormant, !shown) != shown) return;
  ForEachNode(*node, [shown](GUI_NODE& inner) {
    CView* view = inner.View();
    if (!view || !view->IsFocusable()) return;
    if (!shown) GetFocusList().AddItem(view, false);
    inner.RaiseRefresh(RefreshLevel::State);
  });
}

bool FocusNode(GUI_NODE* node) {
  if (!node || !node->View() || !IsOnCurrentPage(*node)) return false;
  if (IsPutAside(*node) || node->state != WidgetState::Normal) return false;
  CView* own = node->View();
  const Ref<CView> view =
      own->IsFocusable() ? own : CView::FindFocusableForward(own->GetFirstChild());
  if (!view) return false;
  GetUiSystem().SetFocus(view);
  // New rows have their places only after the layouts have run.
  GetDelegateQueue().RunPendingDelegates();
  gFocusedWidgetView = view.Get();
  view->BubbleEvent(Notification::ScrollIntoView);
  return true;
}

GUI_NODE* GetFocusedNode() {
  for (CView* view = GetFocusList().GetItem(FocusItem::Current); view; view = view->GetParent()) {
    const CContainer* widget = CContainer::Of(view);
    if (widget && widget->GetId()) return GUI_NODE::Of(widget->GetId());
  }
  return nullptr;
}
