#include "gui/controls/combo_box.h"

#include "gui/containers/page_container.h"
#include "gui/controls/option_entry.h"

namespace {

// Design pixels.
constexpr int32_t kDropButtonSize = 24;
constexpr int32_t kGapBelow = 2;
constexpr int32_t kGapAbove = 6;

// In horizontal margins: the room right of the drop button, and all that the text cannot use.
constexpr int32_t kButtonMargins = 3;
constexpr int32_t kTextMargins = 6;

CView* FindWidgetAbove(const CView* view) {
  CView* above = view ? view->GetParent() : nullptr;
  while (above && !CWidget::Of(above)) above = above->GetParent();
  return above;
}

}  // namespace

CComboBox::CComboBox(CView* parent)
    : CTextControl(parent),
      button_(Create<CPushButton>(GetContentView())),
      list_(Create<CListBox>(GetView())),
      savedText_(Style().text),
      savedFill_(Style().fill) {
  KeepToOneLine(GetLabel());
  GetContentView()->SetClipChildren(false);
  SetBorderColour(kColorWhite);
  EnableBox(GetView());

  button_->MakePartOf([this] { OpenOrClose(); });
  button_->GetView()->SetSize(ScaleX(kDropButtonSize), ScaleY(kDropButtonSize));
  button_->Style().images.normal = GetSkinImage(SkinImage::DropArrow);
  list_->SetOwner([this](WIDGET_EVENT& event) { OnListEvent(event); });
  ShowList(false);
}

CComboBox::~CComboBox() {
  if (open_) gPageTransitionIdle = true;
}

void CComboBox::SetAttributes(AttributeList list) {
  Style().text = savedText_;
  Style().fill = savedFill_;
  CTextControl::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) ApplyAttribute(attribute);
  savedText_ = Style().text;
  savedFill_ = Style().fill;
  hasBorder_ = GetView()->IsBorderEnabled();
  hasShadow_ = GetView()->IsShadowEnabled();

  Style().ApplyFont(GetLabel());
  list_->Style().font = Style().font;
  list_->Style().textSize = Style().textSize;
  list_->Style().text.disabled = Style().text.disabled;
  for (const Look look : kLooks) {
    if (Style().images[look].IsSet()) button_->Style().images[look] = Style().images[look];
  }
  PlaceParts();
}

void CComboBox::ApplyAttribute(const GUI_ATTRIBUTE& attribute) {
  const AttributeValue& value = attribute.value;
  switch (attribute.id) {
    case Attribute::TextAlignX: return GetLabel()->SetVerticalAlignment(value.As<Alignment>());
    case Attribute::TextX: return GetContent()->SetX(value.Int());
    case Attribute::TextPaddingRight: return GetLabel()->SetRightPadding(value.Int());
    case Attribute::OpenUpwards: openUpwards_ = value.Bool(); return;
    case Attribute::DropButtonHeight: return button_->GetView()->SetHeight(value.Int());
    case Attribute::DropButtonWidth: return button_->GetView()->SetWidth(value.Int());
    default: return list_->ApplyColour(attribute);
  }
}

void CComboBox::PlaceParts() {
  const CView* view = GetView();
  CView* button = button_->GetView();
  CView* text = GetContent();
  const int32_t room = view->GetWidth() - button->GetWidth();
  text->SetSize(room - kTextMargins * view->GetMarginX() - text->GetX(),
                view->GetHeight() - 2 * view->GetMarginY());
  // Without a margin the button would cover the outline.
  const int32_t inset = std::max(kButtonMargins * view->GetMarginX(), GetBox().shadowSize);
  button->SetPosition(room - inset,
                      (view->GetHeight() - button->GetHeight()) / 2 - view->GetMarginY());
  list_->GetView()->SetWidth(view->GetWidth());
}

void CComboBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  PlaceParts();
}

void CComboBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  PlaceParts();
}

void CComboBox::SetTextStyle(TextStyle style) {
  CTextControl::SetTextStyle(style);
  list_->SetTextStyle(style);
}

void CComboBox::SetValueStyle(ValueStyle style) {
  CTextControl::SetValueStyle(style);
  list_->SetValueStyle(style);
}

void CComboBox::SetData(ValueData data) {
  list_->SetData(data);
  CTextControl::SetData(std::move(data));
}

void CComboBox::SetText(WidgetValue value) {
  list_->SetText(value);
  if (open_) list_->HighlightSelected();
  CTextControl::SetText(std::move(value));
  const bool isIndex = GetTextStyle() == TextStyle::Option;
  const uint16_t index = isIndex ? static_cast<uint16_t>(GetValue().Number()) : 0;
  const auto* options = GetData<OPTION_LIST>();
  if (!options || index >= options->entries.size()) return;
  ShowEntry(*options, index);
  ShowFrame();
  UpdateStateColours();
}

void CComboBox::ShowEntry(const OPTION_LIST& options, size_t index) {
  PER_LOOK<SkColor>& text = Style().text = savedText_;
  PER_LOOK<SkColor>& fill = Style().fill = savedFill_;
  const auto recolour = [&](SkColor colour) {
    text.normal = text.focus = text.hover = text.hoverFocus = colour;
  };
  const auto marker = FindOptionMarker(options);
  markerShown_ = marker && marker->inForce && GetTextStyle() == TextStyle::Option;
  if (markerShown_) {
    recolour(marker->colour);
    GetLabel()->SetText(marker->text);
  } else if (const auto coloured = ParseColouredEntry(options.entries[index])) {
    if (!coloured->text.empty()) {
      recolour(coloured->colour);
      fill.normal = fill.focus = fill.hoverFocus = coloured->background;
    }
    GetLabel()->SetText(coloured->text);
  } else {
    GetLabel()->SetText(options.title ? *options.title : options.entries[index]);
  }
}

// A marker's text stands alone, without outline, shadow or button.
void CComboBox::ShowFrame() {
  GetView()->SetBorderEnabled(hasBorder_ && !markerShown_);
  GetView()->SetShadowEnabled(hasShadow_ && !markerShown_);
  button_->SetState(markerShown_ ? WidgetState::Hidden : GetState());
  // The button has no disabled image of its own.
  button_->Style().images.normal.ShowOn(button_->GetContent());
}

void CComboBox::SetState(WidgetState state) {
  if (state != WidgetState::Normal) Close();
  CTextControl::SetState(state);
  ShowFrame();
}

// A look without a text colour counts as not configured.
void CComboBox::UpdateStateColours() {
  const PER_LOOK<SkColor>& text = Style().text;
  Look look = Look::Normal;
  if (GetState() == WidgetState::Disabled && text.disabled != 0) {
    look = Look::Disabled;
  } else if (IsHovered() && text.hover != 0) {
    look = IsFocused() ? Look::HoverFocus : Look::Hover;
  } else if (IsFocused() && text.focus != 0) {
    look = Look::Focus;
  }
  const bool likeHover = look == Look::HoverFocus && text.hoverFocus == 0;
  ShowTextColour(GetLabel(), text[likeHover ? Look::Hover : look]);
  ShowBoxColours(look);
}

void CComboBox::ShowList(bool shown) {
  open_ = shown;
  CView* list = list_->GetView();
  list->SetVisible(shown);
  list->SetFocusable(shown);
  list->SetAcceptsInput(shown);
  shown ? list->BringToFront() : list->SendToBack();
}

void CComboBox::Open() {
  PlaceList();
  ShowList(true);
  list_->HighlightSelected();
  // The list hangs over the neighbours, and over the rows around this one.
  GetView()->BringToFront();
  if (CView* row = FindWidgetAbove(GetView())) row->BringToFront();
  gPageTransitionIdle = false;
}

void CComboBox::PlaceList() {
  CView* list = list_->GetView();
  const int32_t below = GetView()->GetHeight() + ScaleY(kGapBelow);
  const CView* page = FindWidgetAbove(FindWidgetAbove(GetView()));
  const bool upwards =
      openUpwards_ && page &&
      GetView()->GetAbsoluteY() + below + list->GetHeight() > page->GetBounds().bottom;
  list->SetPosition(0, upwards ? -list->GetHeight() - ScaleY(kGapAbove) : below);
}

void CComboBox::Close() {
  if (!open_) return;
  ShowList(false);
  // Plus and minus go on from the chosen entry, not from wherever the highlight was left.
  list_->HighlightSelected();
  gPageTransitionIdle = true;
  if (CView* parent = GetView()->GetParent()) parent->Relayout();
  if (const Ref<CView> row = FindWidgetAbove(GetView())) {
    row->PostEvent(Notification::ApplyOrder);
    row->PostEvent(Notification::Redraw);
  }
}

void CComboBox::OpenOrClose() {
  const Ref<CView> keepAlive = GetView();
  if (open_) return Close();
  // Only the focused view hears of the click elsewhere that closes the list.
  if (!IsFocused()) GetUiSystem().SetFocus(GetView());
  Open();
}

void CComboBox::OnListEvent(WIDGET_EVENT& event) {
  const Ref<CView> keepAlive = GetView();
  Close();
  if (event.code == EventCode::Activate) Notify(event);
}

bool CComboBox::OnKey(CONTROL_ACTION action) {
  if (open_ && (action == ACTION_LEFT || action == ACTION_RIGHT)) {
    Close();
    return true;
  }
  if (open_ || action == ACTION_PLUS || action == ACTION_MINUS) return list_->OnKey(action);
  return ActivateOnEnter(action);
}

void CComboBox::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive()) OpenOrClose();
}

void CComboBox::OnPressedElsewhere(const POINTER_INPUT& input) {
  if (input.hit != button_->GetView() && !IsDescendantOf(input.hit, list_->GetContent())) Close();
}

void CComboBox::OnBlur() {
  CContainer::OnBlur();
  Close();
  UpdateStateColours();
}
