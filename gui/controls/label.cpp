#include "gui/controls/label.h"

#include "gui/widgets/value_text.h"

namespace {

constexpr int32_t kInitialTextWidth = 300;
constexpr int32_t kItemRightPadding = 10;

}  // namespace

CLabel::CLabel(CView* parent) : CTextControl(parent) {
  GetLabel()->SetVerticalAlignment(Alignment::Start);
  GetContent()->SetAutoHeight(true);
  GetContent()->SetWidth(kInitialTextWidth);
}

void CLabel::SetAttributes(AttributeList list) {
  CTextControl::SetAttributes(list);
  CTextLabel* label = GetLabel();
  for (const auto& [id, value] : list) {
    if (id == Attribute::TextAlignX) label->SetHorizontalAlignment(value.As<Alignment>());
    if (id == Attribute::TextAlignY) label->SetVerticalAlignment(value.As<Alignment>());
    if (id == Attribute::FixedHeight) fixedHeight_ = value.As<uint16_t>();
  }
  Style().ApplyFont(label);
  AdoptBackground();
  CView* text = label->GetView();
  text->SetAutoHeight(GetView()->IsAutoHeight());
  text->SetAutoWidth(GetView()->IsAutoWidth());
  if (!text->IsAutoHeight()) fixedHeight_ = GetView()->GetHeight();
}

void CLabel::SetText(WidgetValue value) {
  CTextControl::SetText(std::move(value));
  const std::u16string text = ValueToText(GetValue(), GetTextStyle());
  CView* textView = GetLabel()->GetView();
  if (!text.empty() && fixedHeight_ != 0 && !textView->IsAutoHeight()) {
    UpdateLength(textView, Axis::Vertical, fixedHeight_);
    UpdateLength(GetView(), Axis::Vertical, fixedHeight_);
  }
  GetLabel()->SetText(text);
  FitToText();
}

void CLabel::FitToText() {
  const CView* text = GetLabel()->GetView();
  const bool empty = GetLabel()->GetText().empty();
  if (text->IsAutoHeight()) {
    const int32_t height = fixedHeight_ < text->GetHeight() ? GetFittingHeight() : fixedHeight_;
    UpdateLength(GetView(), Axis::Vertical, empty ? 0 : height);
  }
  if (text->IsAutoWidth()) UpdateLength(GetView(), Axis::Horizontal, empty ? 0 : GetFittingWidth());
}

void CLabel::UpdateStateColours() {
  ShowTextColour(GetLabel(), Style().text[GetLook()]);
  ShowBackground(GetLook());
}

void CLabel::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive()) Notify(EventCode::LabelClicked);
}

CListItem::CListItem(CView* parent, int32_t width) : CLabel(parent) {
  GetView()->SetWidth(width);
  GetView()->SetFocusable(true);
  GetLabel()->SetWordWrap(false);
  GetLabel()->SetRightPadding(kItemRightPadding);
  ShowTextColour(GetLabel(), kColorWhite);
}

void CListItem::SetItemCallback(ItemCallback callback, size_t index) {
  itemCallback_ = std::move(callback);
  index_ = index;
}

void CListItem::SetAttributes(AttributeList list) {
  CLabel::SetAttributes(list);
  GetContent()->SetAutoHeight(true);
  if (const CView* parent = GetView()->GetParent()) GetContent()->SetWidth(parent->GetWidth());
}

void CListItem::Activate() {
  const Ref<CView> keepAlive = GetView();
  if (itemCallback_) itemCallback_(index_);
}

void CListItem::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive()) Activate();
}

void CListItem::OnFocus() {
  SetFocused(true);
  UpdateStateColours();
}

CMenuItem::CMenuItem(CView* parent) : CListItem(parent, parent ? parent->GetWidth() : 0) {
  SetItemCallback([this](size_t /*index*/) { Report(EventCode::Activate); }, 0);
}

bool CMenuItem::OnKey(CONTROL_ACTION action) {
  return action != ACTION_NEXT && ActivateOnEnter(action);
}
