#pragma once

#include <span>

#include "gui/core/ui_system.h"
#include "gui/input/focus_list.h"
#include "gui/widgets/axis.h"
#include "gui/widgets/view_mover.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_style.h"
#include "gui/widgets/widget_types.h"

// The view that last took the focus. As the news travels up, each container remembers this view and
// puts its own in its place. Notification::ScrollIntoView scrolls to it.
extern WeakRef<CView> gFocusedWidgetView;

// The base of everything that a page is built from. A page gives it, in this order: id, attributes
// and callback; value style and data; text style and text; focusability, state, RegisterFocus.
class CContainer : public CWidget {
 public:
  explicit CContainer(CView* parent);

  // The view's controller if that is a container, else null. The view may be null.
  static CContainer* Of(const CView* view);
  CContainer* AsContainer() final { return this; }

  WidgetId GetId() const { return id_; }
  void SetId(WidgetId id) { id_ = id; }
  void SetCallback(WidgetCallback callback) { callback_ = std::move(callback); }
  // For a widget that is a piece of another: it reports to that one, and counts as having an id.
  void SetOwner(std::function<void(WIDGET_EVENT&)> handler);

  // An override calls this first, then walks the list for its own attributes.
  virtual void SetAttributes(AttributeList list);
  // Changes made here show at the next UpdateStateColours.
  WIDGET_STYLE& Style() { return style_; }
  const WIDGET_STYLE& Style() const { return style_; }

  TextStyle GetTextStyle() const { return textStyle_; }
  ValueStyle GetValueStyle() const { return valueStyle_; }
  virtual void SetTextStyle(TextStyle style) { textStyle_ = style; }
  virtual void SetValueStyle(ValueStyle style) { valueStyle_ = style; }
  // The value that the widget shows. The one it replaces is wiped.
  const WidgetValue& GetValue() const { return value_; }
  virtual void SetText(WidgetValue value);
  // GetData<NUMBER_RANGE>() is null unless the data is of that type.
  template <typename T>
  const T* GetData() const {
    return std::get_if<T>(&data_);
  }
  virtual void SetData(ValueData data) { data_ = std::move(data); }

  WidgetState GetState() const { return state_; }
  // Shows or hides, and enables or disables, the view.
  virtual void SetState(WidgetState state);
  // Neither disabled nor hidden.
  bool IsActive() const { return state_ == WidgetState::Normal; }
  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  bool IsSelected() const { return selected_; }
  // A dimmed button or toggle shows its disabled look whatever its state.
  bool IsDimmed() const { return dimmed_; }
  void SetDimmed(bool on) { dimmed_ = on; }
  // The first that applies of: disabled, hover and focus, hover, focus, normal.
  Look GetLook() const;
  // Gives the box the look's border and fill colours, each unless it is 0.
  virtual void UpdateStateColours() { ShowBoxColours(GetLook()); }

  void SetFocusable(bool on) { GetView()->SetFocusable(on); }
  // Lists a focusable widget in the focus order, enabled if it is active.
  void RegisterFocus();

  virtual void Activate() {}
  // The view that takes child widgets, if any.
  virtual CView* GetContent() { return nullptr; }

  // Leaves the navigation keys to the enclosing widget.
  bool OnKey(CONTROL_ACTION action) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;
  void OnFocus() override;
  void OnBlur() override;
  // Passes ScrollIntoView, FocusGained and FocusLost on and ignores the rest.
  void OnEvent(Notification code) override;
  void SyncSelected() override { selected_ = GetView()->IsSelected(); }

 protected:
  ~CContainer() override { value_.Wipe(); }

  bool HasCallback() const { return static_cast<bool>(callback_); }
  bool HasId() const { return id_ != nullptr || owned_; }
  // The usual condition for reporting: a callback, an id and a focusable view.
  bool CanNotify() const { return HasCallback() && HasId() && GetView()->IsFocusable(); }
  // Calls the callback, if there is one. That may rebuild the page: the widget lives on while a
  // handler called through its view runs; elsewhere, hold a Ref<CView> to go on afterwards.
  void Notify(WIDGET_EVENT& event);
  void Notify(EventCode code, WidgetValue value = {});

  void ShowBoxColours(Look look);
  void SetHovered(bool on) { hovered_ = on; }
  void SetFocused(bool on) { focused_ = on; }
  // The pointer handling of most controls: CContainer's, then UpdateStateColours. False, and
  // nothing done, when the widget is not active or, on entering, is hovered already.
  bool BeginHover(const POINTER_INPUT& input);
  bool EndHover(const POINTER_INPUT& input);
  // CContainer::SetState, then UpdateStateColours unless the widget is hidden.
  void SetStateAndColours(WidgetState state);

  // Remembers which child has the focus and passes FocusGained on in this widget's name.
  void RelayFocusGained();
  // Has the parent's layout put its children back in order, and passes ApplyOrder on.
  void RelayApplyOrder();

  // Moves `moved` until the child's edge lies `offset` inside the viewport's: in 100 ms, or at
  // once.
  void ScrollChildIntoView(CView* moved, const CView* child, const CView* viewport, int32_t offset,
                           Axis axis, Edge edge);
  void PlaceChildInView(CView* moved, const CView* child, const CView* viewport, int32_t offset,
                        Edge edge);
  void StopScrolling() { mover_.Stop(); }

  static char16_t GetLastKeyChar();
  static uint16_t GetLastScanCode();
  // With onlyExtended, null when keys come without their shift state.
  static const KEY_RECORD* GetLastKeyData(bool onlyExtended);
  static CView* GetFocusItem(FocusItem which) { return GetFocusList().GetItem(which); }
  static void ReorderFocusItems(std::span<CView* const> views) {
    GetFocusList().ReorderItems(views);
  }
  void InsertFocusItemsAfter(std::span<CView* const> views) {
    GetFocusList().InsertItemsAfter(GetView(), views);
  }
  void RemoveFocusItemsAfter(std::span<CView* const> views) {
    GetFocusList().RemoveItemsAfter(GetView(), views);
  }

 private:
  static constexpr uint32_t kScrollMs = 100;

  void ApplyToView(const GUI_ATTRIBUTE& attribute);

  WidgetId id_ = nullptr;
  WidgetCallback callback_;
  WIDGET_STYLE style_;
  WidgetValue value_;
  ValueData data_;
  TextStyle textStyle_ = TextStyle::None;
  ValueStyle valueStyle_ = ValueStyle::None;
  WidgetState state_ = WidgetState::Normal;
  bool owned_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  bool selected_ = false;
  bool dimmed_ = false;
  CViewMover mover_{kScrollMs};
};
