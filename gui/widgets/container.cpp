/*
 * Gives widgets their common behaviour: attributes become style and view settings, hover, focus
 * and enabled state are tracked, and events reach the page through a callback. Input handlers
 * update their flag first and then bubble a notification up the view tree. The focused view is
 * shared by all containers, and a container that relays a focus event replaces it with its own
 * view, so the order of reading and writing matters. The flags decide the look, and the hover and
 * state helpers ask for new colours once the flags are set.
 */
#include "gui/widgets/container.h"

#include "gui/core/desktop.h"
#include "gui/widgets/navigation.h"

WeakRef<CView> gFocusedWidgetView;

namespace {

constexpr WIDGET_BOX kContainerBox = {.fill = 0, .border = 0, .cornerRadius = 0, .shadowSize = 3};

int32_t GetScrollDistance(const CView* child, const CView* viewport, int32_t offset, Axis axis,
                          Edge edge) {
  // With a viewport from 100 to 300 and an offset of 5, a child whose trailing edge is at 320
  // gives -25 and ends at 295; one whose leading edge is at 90 gives 15 and starts at 105.
  return GetEdge(viewport, axis, edge) - GetEdge(child, axis, edge) +
         (edge == Edge::Leading ? offset : -offset);
}

}  // namespace

CContainer::CContainer(CView* parent) : CWidget(parent, 0, kContainerBox) {
  CView* view = GetView();
  view->SetAcceptsInput(true);
  // The box starts out undrawn. The DrawBorder, DrawFill and DrawShadow attributes switch its
  // parts on.
  view->SetBorderEnabled(false);
  view->SetFillEnabled(false);
  view->SetShadowEnabled(false);
}

CContainer* CContainer::Of(const CView* view) {
  CWidget* widget = CWidget::Of(view);
  return widget ? widget->AsContainer() : nullptr;
}

void CContainer::SetOwner(std::function<void(WIDGET_EVENT&)> handler) {
  owned_ = true;
  // An owner already knows which container it has, so the widget id is dropped.
  callback_ = [handler = std::move(handler)](WidgetId, WIDGET_EVENT& event) { handler(event); };
}

void CContainer::SetAttributes(AttributeList list) {
  // Only the font and the image names are cleared. Other style values from an earlier list stay
  // until an attribute replaces them.
  style_.font.reset();
  for (const Look look : kLooks) style_.images[look].name = {};
  for (const GUI_ATTRIBUTE& attribute : list) {
    style_.Apply(attribute);
    ApplyToView(attribute);
    // Runs after Apply, because the image is loaded from the style that Apply has just filled. If
    // the list names images for several looks, the last one that is set stays on the view.
    const auto look = FindImageLook(attribute.id);
    if (look && style_.images[*look].IsSet()) GetView()->SetImage(style_.images[*look].Load());
  }
}

void CContainer::ApplyToView(const GUI_ATTRIBUTE& attribute) {
  CView* view = GetView();
  CView* content = GetContentView();
  const AttributeValue& value = attribute.value;
  switch (attribute.id) {
    case Attribute::X: return view->SetX(value.Int());
    case Attribute::Y: return view->SetY(value.Int());
    case Attribute::Width: return view->SetWidth(value.Int());
    case Attribute::Height: return view->SetHeight(value.Int());
    case Attribute::TextColour: return view->SetColour(value.Colour());
    case Attribute::Background: return view->SetBackgroundColour(value.Colour());
    case Attribute::Alpha: return view->SetAlpha(value.As<uint8_t>());
    case Attribute::AutoHeight: return view->SetAutoHeight(value.Bool());
    case Attribute::AutoWidth: return view->SetAutoWidth(value.Bool());
    case Attribute::AutoSize: return view->SetAutoSize(value.Bool());
    case Attribute::Focusable: return view->SetFocusable(value.Bool());
    case Attribute::TrackSelection: return view->SetSelectionTracking(value.Bool());
    case Attribute::DrawBorder: return view->SetBorderEnabled(value.Bool());
    case Attribute::DrawFill: return view->SetFillEnabled(value.Bool());
    case Attribute::DrawShadow: return view->SetShadowEnabled(value.Bool());
    case Attribute::KeysToNextItem: return view->SetKeysToNextItem(value.Bool());
    case Attribute::MarginX:
      // The margin is stored for later alignment, while the content view is also moved to it at
      // once.
      view->SetMarginX(value.Int());
      content->SetMarginX(value.Int());
      return content->SetX(value.Int());
    case Attribute::MarginY:
      view->SetMarginY(value.Int());
      content->SetMarginY(value.Int());
      return content->SetY(value.Int());
    default: return;
  }
}

void CContainer::SetText(WidgetValue value) {
  // The old text is wiped before it is replaced, so that a shorter new one cannot leave its tail
  // behind.
  value_.Wipe();
  value_ = value;
  // Moving a short text would leave its characters behind.
  value.Wipe();
}

void CContainer::SetState(WidgetState state) {
  state_ = state;
  const bool visible = state != WidgetState::Hidden;
  // SetVisible redraws and lays out the parent again even when nothing changes, so it is called
  // only for a real change.
  if (GetView()->IsVisible() != visible) GetView()->SetVisible(visible);
  GetView()->SetEnabled(IsActive());
}

void CContainer::SetStateAndColours(WidgetState state) {
  // The qualified name picks this class's version, even when a derived class has its own SetState.
  CContainer::SetState(state);
  if (state != WidgetState::Hidden) UpdateStateColours();
}

Look CContainer::GetLook() const {
  // Disabled outranks hover and focus, whose flags may still be set from before.
  if (state_ == WidgetState::Disabled) return Look::Disabled;
  if (hovered_) return focused_ ? Look::HoverFocus : Look::Hover;
  return focused_ ? Look::Focus : Look::Normal;
}

void CContainer::ShowBoxColours(Look look) {
  // Zero means no colour for this look, and the box then keeps the one it showed last.
  if (style_.border[look] != 0) SetBorderColour(style_.border[look]);
  if (style_.fill[look] != 0) SetFillColour(style_.fill[look]);
}

void CContainer::RegisterFocus() {
  // A disabled widget is registered too, with its state passed along, but one that cannot take the
  // focus is left out.
  if (GetView()->IsFocusable()) GetUiSystem().AddFocusItem(GetView(), IsActive());
}

void CContainer::Notify(WIDGET_EVENT& event) {
  if (!callback_) return;
  // The page may remove this widget from within the callback.
  const Ref<CView> keepAlive = GetView();
  // A copy, since the page may bind the widget anew while it is being called.
  const WidgetCallback callback = callback_;
  callback(id_, event);
}

void CContainer::Notify(EventCode code, WidgetValue value) {
  WIDGET_EVENT event{.code = code, .value = value};
  // The event holds its own copy by now, so this one is wiped before the page is called and the
  // event's copy afterwards.
  value.Wipe();
  Notify(event);
  event.value.Wipe();
}

// Returns false for an action that has no notification, which tells the caller that the key was
// not used here.
bool CContainer::OnKey(CONTROL_ACTION action) {
  const auto code = ToNotification(action);
  if (code) GetView()->BubbleEvent(*code);
  return code.has_value();
}

void CContainer::OnMouseEnter(const POINTER_INPUT& /*input*/) {
  // Repeated enter events are swallowed until a leave event has cleared the flag, so the page sees
  // a single PointerEntered.
  if (hovered_) return;
  hovered_ = true;
  GetView()->BubbleEvent(Notification::PointerEntered);
  if (CanNotify()) GetDesktop().GetCursor()->SetShape(CursorShape::Hand);
}

void CContainer::OnMouseLeave(const POINTER_INPUT& /*input*/) {
  hovered_ = false;
  GetView()->BubbleEvent(Notification::PointerLeft);
  if (CanNotify()) GetDesktop().GetCursor()->SetShape(CursorShape::Arrow);
}

bool CContainer::BeginHover(const POINTER_INPUT& input) {
  // Returns true only when a hover really begins, so a caller can tie further changes to the
  // result.
  if (!IsActive() || hovered_) return false;
  // Called by its qualified name, so an override of OnMouseEnter that uses this helper is not
  // entered again.
  CContainer::OnMouseEnter(input);
  UpdateStateColours();
  return true;
}

bool CContainer::EndHover(const POINTER_INPUT& input) {
  if (!IsActive()) {
    // It was disabled under the pointer: neither the hand nor the hover look may stay behind.
    if (hovered_) CContainer::OnMouseLeave(input);
    return false;
  }
  CContainer::OnMouseLeave(input);
  UpdateStateColours();
  return true;
}

void CContainer::OnFocus() {
  focused_ = true;
  // Set before the event bubbles, because RelayFocusGained in an enclosing container reads it.
  gFocusedWidgetView = GetView();
  GetView()->BubbleEvent(Notification::FocusGained);
}

void CContainer::OnBlur() {
  focused_ = false;
  GetView()->BubbleEvent(Notification::FocusLost);
}

void CContainer::OnEvent(Notification code) {
  // These three concern the enclosing containers as well and are passed on unchanged. Any other
  // notification ends here.
  if (code == Notification::ScrollIntoView || code == Notification::FocusGained ||
      code == Notification::FocusLost) {
    GetView()->BubbleEvent(code);
  }
}

void CContainer::RelayFocusGained() {
  // Remember first, then replace: for a button in a page in a window, the page remembers the
  // button and the window remembers the page. Swapped, a container would remember itself.
  GetView()->SetRememberedFocus(gFocusedWidgetView);
  gFocusedWidgetView = GetView();
  GetView()->BubbleEvent(Notification::FocusGained);
}

void CContainer::RelayApplyOrder() {
  CView* parent = GetView()->GetParent();
  // The relay climbs as long as the parent has a layout manager, and the first parent without one
  // ends it.
  if (!parent || !parent->GetLayoutManager()) return;
  parent->GetLayoutManager()->ApplyOrder(parent);
  GetView()->BubbleEvent(Notification::ApplyOrder);
}

void CContainer::ScrollChildIntoView(CView* moved, const CView* child, const CView* viewport,
                                     int32_t offset, Axis axis, Edge edge) {
  // Starts from the current position, so the coordinate across the scrolling axis stays as it is.
  VIEW_POINT end{moved->GetX(), moved->GetY()};
  (axis == Axis::Vertical ? end.y : end.x) +=
      GetScrollDistance(child, viewport, offset, axis, edge);
  mover_.Start(moved, end);
}

void CContainer::PlaceChildInView(CView* moved, const CView* child, const CView* viewport,
                                  int32_t offset, Edge edge) {
  // A movement still under way would otherwise go on and carry the view away from the position set
  // here.
  mover_.Stop();
  moved->SetY(moved->GetY() + GetScrollDistance(child, viewport, offset, Axis::Vertical, edge));
}

char16_t CContainer::GetLastKeyChar() { return GetUiSystem().GetLastKey().unicodeChar; }

uint16_t CContainer::GetLastScanCode() { return GetUiSystem().GetLastKey().scanCode; }

const KEY_RECORD* CContainer::GetLastKeyData(bool onlyExtended) {
  const CUiSystem& ui = GetUiSystem();
  // Null tells a caller who needs the extended data that the keys do not come from the extended
  // text input.
  return onlyExtended && !ui.UsesTextInputEx() ? nullptr : &ui.GetLastKey();
}
