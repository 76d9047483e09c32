#include "gui/containers/tree_node_container.h"

#include "gui/animation/delegate.h"
#include "gui/widgets/value_text.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kHeaderHeight = 23;
constexpr int32_t kTitleTextSize = 20;
constexpr int32_t kActionIconMargin = 5;
constexpr SkColor kFocusHighlight = 0x55FFFFFF;
constexpr SkColor kHoverHighlight = 0x33FFFFFF;

// Both with x counted from the header's right edge.
constexpr SkIRect kActionClickZone = {-22, 1, 1, 24};
constexpr SkIRect kActionHotZone = {-14, 7, -4, 22};

template <typename T>
T* FindAncestor(const CView* view) {
  while ((view = view->GetControlledAncestor())) {
    CElement* controller = view->GetController();
    if (controller->IsKindOf(T::kKind)) return static_cast<T*>(controller);
  }
  return nullptr;
}

void DrawHeaderIcon(SkCanvas& canvas, const SkBitmap& icon, int32_t x) {
  const int32_t y = kHeaderHeight / 2 - icon.height() / 2;
  canvas.drawBitmap(icon, static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView* parent)
    : CContainer(parent),
      column_(Create<CView>(GetContentView())),
      title_(Create<CTextLabel>(column_)) {
  SetKindTag(kKind);
  title_->SetTextSize(ScaleY(kTitleTextSize));
  title_->GetView()->SetColour(kColorWhite);
  title_->GetView()->SetAutoWidth(true);
  title_->GetView()->SetHeight(kHeaderHeight);
  // Set after the title is made, so that the layout's items are the sub-nodes alone.
  column_->SetLayoutManager(layout_);
  column_->AddListener(this, kRelaidOut, [this] { OnHeightChanged(); });
}

void CTreeNodeContainer::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) ApplyAttribute(attribute);
  Style().ApplyFont(title_);
  layout_->SetSpacing(ScaleSpacing(Style().layout));
  column_->Relayout();
  OnHeightChanged();
}

void CTreeNodeContainer::ApplyAttribute(const GUI_ATTRIBUTE& attribute) {
  const AttributeValue& value = attribute.value;
  CView* title = title_->GetView();
  switch (attribute.id) {
    case Attribute::TextAlignX: title->SetHorizontalAlignment(value.As<Alignment>()); break;
    case Attribute::TextAlignY: title->SetVerticalAlignment(value.As<Alignment>()); break;
    case Attribute::AutoSize: title->SetAutoSize(value.Bool()); break;
    case Attribute::TextX: title->SetX(value.Int()); break;
    case Attribute::Expandable: expandable_ = value.Bool(); break;
    case Attribute::ExpandedIcon: expandedIcon_ = value.ImageNumber(); break;
    case Attribute::CollapsedIcon: collapsedIcon_ = value.ImageNumber(); break;
    case Attribute::NodeActionIcon: actionIcon_ = value.ImageNumber(); break;
    case Attribute::HotNodeActionIcon: hotActionIcon_ = value.ImageNumber(); break;
    default: break;
  }
}

void CTreeNodeContainer::SetText(WidgetValue value) {
  CContainer::SetText(std::move(value));
  title_->SetText(ValueToText(GetValue(), GetTextStyle()));
}

void CTreeNodeContainer::SetState(WidgetState state) {
  CContainer::SetState(state);
  SetShown(IsActive() && !FindParentTreeNode());
  Collapse();
}

void CTreeNodeContainer::SetShown(bool shown) {
  CView* view = GetView();
  view->SetAcceptsInput(shown);
  view->SetPlacedByHand(!shown);
  if (view->IsVisible() != shown) view->SetVisible(shown);
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  for (const CView* item : layout_->GetItems()) {
    CTreeNodeContainer* node = NodeOf(item);
    if (node && node->IsActive()) node->SetShown(expanded);
  }
  expanded_ = expanded;
  GetView()->Redraw();
}

void CTreeNodeContainer::OnWidthChanged() {
  const CView* parent = GetView()->GetParent();
  const int32_t width = (parent ? parent : GetView())->GetWidth() - CTreeLayout::kIndent;
  GetContentView()->SetWidth(width);
  column_->SetWidth(width);
}

void CTreeNodeContainer::OnHeightChanged() {
  const int32_t height =
      GetView()->IsAutoHeight() ? layout_->GetExtent() : GetView()->GetHeight() - 2 * GetInsetY();
  UpdateLength(column_, Axis::Vertical, height);
  UpdateLength(GetContentView(), Axis::Vertical, height);
}

void CTreeNodeContainer::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  const int32_t width = GetContentView()->GetWidth();
  if (IsFocused() || IsHovered()) {
    canvas.drawRect(SkRect::MakeWH(width, kHeaderHeight),
                    {.color = IsFocused() ? kFocusHighlight : kHoverHighlight});
  }
  const IMAGE_REF& skin = Style().images.normal;
  if (IsHovered() && actionIcon_ != 0 && hotActionIcon_ != 0) {
    if (const SkBitmap* icon = skin.LoadNumber(hot_ ? hotActionIcon_ : actionIcon_)) {
      DrawHeaderIcon(canvas, *icon, width - kActionIconMargin - icon->width());
    }
  }
  if (!expandable_) return;
  if (const SkBitmap* icon = skin.LoadNumber(expanded_ ? expandedIcon_ : collapsedIcon_)) {
    DrawHeaderIcon(canvas, *icon, 0);
  }
}

void CTreeNodeContainer::OnClick(const POINTER_INPUT& input) {
  if (input.x <= CTreeLayout::kIndent) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (kActionClickZone.contains(input.x - GetContentView()->GetWidth(), input.y)) {
    InvokeCallback();
  }
}

void CTreeNodeContainer::OnMouseEnter(const POINTER_INPUT& input) {
  const bool hot = kActionHotZone.contains(input.x - GetContentView()->GetWidth(), input.y);
  if (!IsActive() || (hot == hot_ && IsHovered())) return;
  hot_ = hot;
  CContainer::OnMouseEnter(input);
  GetView()->Redraw();
}

void CTreeNodeContainer::OnMouseLeave(const POINTER_INPUT& input) {
  hot_ = false;
  if (EndHover(input)) GetView()->Redraw();
}

void CTreeNodeContainer::InvokeCallback() {
  if (CanNotify()) Notify(EventCode::Activate, static_cast<uint8_t>(ItemCommand::ActionIcon));
}

bool CTreeNodeContainer::OnKey(CONTROL_ACTION action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
      if (!expandable_) return CContainer::OnKey(action);
      SetExpanded(action == ACTION_RIGHT);
      return true;
    case ACTION_UP: FocusPrevious(); return true;
    case ACTION_DOWN: FocusNext(); return true;
    case ACTION_PAGE_UP: Page(Direction::Backward); return true;
    case ACTION_PAGE_DOWN: Page(Direction::Forward); return true;
    case ACTION_NEXT: return CContainer::OnKey(action);
    case ACTION_SELECT: InvokeCallback(); return true;
    default: return false;
  }
}

void CTreeNodeContainer::OnEvent(Notification code) {
  switch (code) {
    case Notification::ApplyOrder: return RelayApplyOrder();
    case Notification::Up: return FocusPrevious();
    case Notification::Down: return FocusNext();
    case Notification::ScrollIntoView:
    case Notification::Next: return GetView()->BubbleEvent(code);
    case Notification::Collapse: return OnExpandAll(false);
    case Notification::Expand: return OnExpandAll(true);
    case Notification::FocusGained: return RelayFocusGained();
    default: return;
  }
}

void CTreeNodeContainer::OnExpandAll(bool expanded) {
  CVerticalListContainer* list = FindEnclosingList();
  if (list && FindShownNode(list->GetContent()->GetFirstChild(), Direction::Forward) == this) {
    GetView()->NotifyFocus();
    // The list now remembers the first node, but only the view with the keys may look focused.
    SetFocused(GetFocusItem(FocusItem::Current) == GetView());
  }
  SetExpanded(expanded);
}

void CTreeNodeContainer::OnFocus() {
  // The focus has come to this node itself, not to a sub-node that it once had.
  GetView()->SetRememberedFocus(nullptr);
  CContainer::OnFocus();
  ScrollHeaderIntoView();
  GetView()->Redraw();
}

void CTreeNodeContainer::OnBlur() {
  CContainer::OnBlur();
  GetView()->Redraw();
}

void CTreeNodeContainer::ScrollHeaderIntoView() {
  CVerticalListContainer* list = FindEnclosingList();
  if (!list) return;
  const SkIRect frame = list->GetContentView()->GetBounds();
  const int32_t top = GetView()->GetAbsoluteY();
  const int32_t wanted = std::max(frame.top, std::min(top, frame.bottom - kHeaderHeight));
  if (wanted != top) list->ScrollTo(list->GetContent()->GetY() + wanted - top);
}

CTreeNodeContainer* CTreeNodeContainer::NodeOf(const CView* view) {
  CElement* controller = view->GetController();
  return controller && controller->IsKindOf(kKind) ? static_cast<CTreeNodeContainer*>(controller)
                                                   : nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindShownNode(const CView* view, Direction direction) {
  while (view) {
    CTreeNodeContainer* node = NodeOf(view);
    if (node && node->IsActive() && view->GetHeight() != 0) return node;
    view = direction == Direction::Forward ? view->GetNextSibling() : view->GetPrevSibling();
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindParentTreeNode() const {
  return FindAncestor<CTreeNodeContainer>(GetView());
}

CVerticalListContainer* CTreeNodeContainer::FindEnclosingList() const {
  return FindAncestor<CVerticalListContainer>(GetView());
}

// The first sub-node going forward, the last going backward; null while the node is collapsed.
CTreeNodeContainer* CTreeNodeContainer::FindOpenSubNode(Direction direction) const {
  if (!expanded_ || !expandable_) return nullptr;
  return FindShownNode(
      direction == Direction::Forward ? column_->GetFirstChild() : column_->GetLastChild(),
      direction);
}

CTreeNodeContainer* CTreeNodeContainer::FindPrevious() const {
  CTreeNodeContainer* node = FindShownNode(GetView()->GetPrevSibling(), Direction::Backward);
  if (!node) return FindParentTreeNode();
  while (CTreeNodeContainer* last = node->FindOpenSubNode(Direction::Backward)) node = last;
  return node;
}

CTreeNodeContainer* CTreeNodeContainer::FindNext() const {
  CTreeNodeContainer* next = FindOpenSubNode(Direction::Forward);
  for (const CTreeNodeContainer* node = this; node && !next; node = node->FindParentTreeNode()) {
    next = FindShownNode(node->GetView()->GetNextSibling(), Direction::Forward);
  }
  return next;
}

void CTreeNodeContainer::FocusPrevious() {
  if (const CTreeNodeContainer* node = FindPrevious()) MoveFocusTo(node->GetView());
}

void CTreeNodeContainer::FocusNext() {
  if (const CTreeNodeContainer* node = FindNext()) MoveFocusTo(node->GetView());
}

// Walks the focus from node to node until that has scrolled the list by its height.
void CTreeNodeContainer::Page(Direction direction) {
  CVerticalListContainer* list = FindEnclosingList();
  if (!list) return;
  const bool down = direction == Direction::Forward;
  const Ref<CView> items = list->GetContent();
  const int32_t height = list->GetContentView()->GetHeight();
  const int32_t start = items->GetY();
  const int32_t step = std::min(down ? items->GetHeight() + start - height : -start, height);

  WeakRef<CTreeNodeContainer> node = this;
  while (node && (down ? start - items->GetY() : items->GetY() - start) < step) {
    node = down ? node->FindNext() : node->FindPrevious();
    if (node) MoveFocusTo(node->GetView());
    GetDelegateQueue().RunPendingDelegates();
  }
}
