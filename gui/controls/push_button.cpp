#include "gui/controls/push_button.h"

#include "gui/widgets/value_text.h"

namespace {

// Added to the title's height when the button grows with it.
constexpr int32_t kTitleSlack = 4;

}  // namespace

void CPushButton::MakePartOf(std::function<void()> action) {
  SetFocusable(false);
  notifyWhenNotFocusable_ = true;
  SetOwner([action = std::move(action)](WIDGET_EVENT& /*event*/) { action(); });
}

void CPushButton::SetAttributes(AttributeList list) {
  CTitleButton::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) ApplyAttribute(attribute);
  FinishAttributes();
}

void CPushButton::ApplyAttribute(const GUI_ATTRIBUTE& attribute) {
  const AttributeValue& value = attribute.value;
  switch (attribute.id) {
    case Attribute::TitleAutoHeight: title_->GetView()->SetAutoHeight(true); [[fallthrough]];
    case Attribute::AutoHeight: title_->GetView()->SetAutoSize(false); break;
    case Attribute::ActivateOnFocus: activateOnFocus_ = value.Bool(); break;
    case Attribute::TitleBackground: titleBackground_ = value.Colour(); break;
    case Attribute::NotifyWhenNotFocusable: notifyWhenNotFocusable_ = value.Bool(); break;
    case Attribute::NotifyPointer: notifyPointer_ = value.Bool(); break;
    default: ApplyButtonAttribute(attribute);
  }
}

void CPushButton::SetText(WidgetValue value) {
  CTitleButton::SetText(std::move(value));
  if (GetValue().IsEmpty()) return;
  const std::u16string text = ValueToText(GetValue(), GetTextStyle());
  if (text.empty()) return title_->SetText(text);
  if (placement_ == IconPlacement::Above) return ShowTitleBelowIcon(text);
  SetTitle(text);

  const int32_t textHeight = title_->GetView()->GetHeight();
  const bool grows = GetView()->IsAutoHeight() && !IsIconBeside() && !fitsTitle_;
  if (grows && textHeight > GetView()->GetHeight()) GetView()->SetHeight(textHeight + kTitleSlack);
}

void CPushButton::SetTitle(std::u16string_view text) {
  IsIconBeside() ? ShowTitleBesideIcon(text) : ShowTitleAlone(text);
}

void CPushButton::ShowTitleBelowIcon(std::u16string_view text) {
  ShowTitleIn(titleWidth_, text);
  if (!HasIcon()) return;
  CView* textView = title_->GetView();
  GetView()->SetSize(titleWidth_, iconView_->GetHeight() + textView->GetHeight());
  iconView_->SetPosition(CentreIn(titleWidth_, iconView_->GetWidth()), 0);
  titleView_->SetPosition(0, iconView_->GetHeight());
  titleView_->SetHeight(textView->GetHeight());
  textView->SetPosition(CentreIn(titleWidth_, textView->GetWidth()), 0);
}

void CPushButton::UpdateStateColours() {
  CContainer::UpdateStateColours();
  const Look look = GetDimmableLook();
  ShowLook(look);
  ShowTextColour(title_, IsOnlySelected(look) ? Style().selectedText : Style().text[look]);
}

void CPushButton::Activate() {
  const Ref<CView> keepAlive = GetView();
  if (notifyPointer_) ReportPointerLeft();
  if (HasId() && (GetView()->IsFocusable() || notifyWhenNotFocusable_)) Notify(EventCode::Activate);
  UpdateStateColours();
}

void CPushButton::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive() && !activateOnFocus_) Activate();
}

void CPushButton::OnMouseEnter(const POINTER_INPUT& input) {
  if (BeginSharedHover(input) && notifyPointer_) ReportPointerEntered();
}

void CPushButton::OnMouseLeave(const POINTER_INPUT& input) {
  if (EndSharedHover(input) && notifyPointer_) ReportPointerLeft();
}

void CPushButton::OnFocus() {
  CContainer::OnFocus();
  if (!activateOnFocus_) {
    Report(EventCode::FocusGained, 1);
  } else if (IsActive()) {
    Activate();
  }
  UpdateStateColours();
}

void CPushButton::OnBlur() {
  CContainer::OnBlur();
  SetHovered(false);
  if (notifyPointer_) ReportPointerLeft();
  Report(EventCode::FocusLost, 0);
  UpdateStateColours();
}
