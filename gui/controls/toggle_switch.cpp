#include "gui/controls/toggle_switch.h"

#include "engine/base/hii_strings.h"

namespace {

constexpr int32_t kTextSize = 14;

using enum Attribute;

constexpr PER_LOOK<IMAGE_ATTRIBUTES> kOnAttributes = {
    {OnImageName, OnImagePackage, OnImage},
    {FocusOnImageName, FocusOnImagePackage, FocusOnImage},
    {DisabledOnImageName, DisabledOnImagePackage, DisabledOnImage},
    {HoverOnImageName, HoverOnImagePackage, HoverOnImage},
    {HoverFocusOnImageName, HoverFocusOnImagePackage, HoverFocusOnImage},
};
constexpr PER_LOOK<IMAGE_ATTRIBUTES> kOffAttributes = {
    {OffImageName, OffImagePackage, OffImage},
    {FocusOffImageName, FocusOffImagePackage, FocusOffImage},
    {DisabledOffImageName, DisabledOffImagePackage, DisabledOffImage},
    {HoverOffImageName, HoverOffImagePackage, HoverOffImage},
    {HoverFocusOffImageName, HoverFocusOffImagePackage, HoverFocusOffImage},
};

// For a switch that is given no images.
constexpr PER_LOOK<SkinImage> kOnSkin = {SkinImage::ToggleOn, SkinImage::ToggleOnFocus,
                                         SkinImage::ToggleOnDisabled, SkinImage::ToggleOnHover,
                                         SkinImage::ToggleOnFocus};
constexpr PER_LOOK<SkinImage> kOffSkin = {SkinImage::ToggleOff, SkinImage::ToggleOffFocus,
                                          SkinImage::ToggleOffDisabled, SkinImage::ToggleOffHover,
                                          SkinImage::ToggleOffFocus};

CTextLabel* CreateHalfLabel(CView* parent) {
  auto* label = Create<CTextLabel>(parent);
  label->SetTextSize(ScaleY(kTextSize));
  label->SetHorizontalAlignment(Alignment::Centre);
  label->GetView()->SetColour(kAccentColour);
  return label;
}

}  // namespace

CToggleSwitch::CToggleSwitch(CView* parent)
    : CControl(parent),
      imageView_(Create<CView>(GetContentView())),
      left_(CreateHalfLabel(imageView_)),
      right_(CreateHalfLabel(imageView_)) {}

void CToggleSwitch::SetAttributes(AttributeList list) {
  CControl::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) {
    if (attribute.id == Attribute::ToggleTexts) texts_ = attribute.value.As<::ToggleTexts>();
    for (const Look look : kLooks) {
      kOnAttributes[look].Apply(attribute, onImages_[look]);
      kOffAttributes[look].Apply(attribute, offImages_[look]);
    }
  }
  ShowTexts();
  UpdateStateColours();
}

void CToggleSwitch::SetText(WidgetValue value) {
  CControl::SetText(std::move(value));
  if (!GetValue().IsEmpty()) on_ = static_cast<uint8_t>(GetValue().Number()) != 0;
  // Again, for a page shows its values anew after a change of language.
  ShowTexts();
  UpdateStateColours();
}

void CToggleSwitch::ShowTexts() {
  const bool fanMode = texts_ != ::ToggleTexts::OnOff;
  left_->SetText(fanMode ? u"PWM" : GetString(StringId::SwitchOn));
  right_->SetText(fanMode ? u"DC" : GetString(StringId::SwitchOff));
  for (const CTextLabel* label : {left_, right_}) {
    label->GetView()->SetVisible(texts_ != ::ToggleTexts::None);
  }
}

void CToggleSwitch::UpdateStateColours() {
  const Look look = GetDimmableLook();
  ShowImage(look);
  ShowTextColour(left_, Style().text[look]);
  ShowTextColour(right_, Style().text[look]);
}

void CToggleSwitch::ShowImage(Look look) {
  if (!onImages_.normal.IsSet() && !offImages_.normal.IsSet()) {
    GetSkinImage((on_ ? kOnSkin : kOffSkin)[look]).ShowOn(imageView_);
    return;
  }
  // A look without both images keeps the pair of the look before it.
  if (look == Look::Normal || (onImages_[look].IsSet() && offImages_[look].IsSet())) {
    imageLook_ = look;
  }
  const IMAGE_REF& on = onImages_[imageLook_];
  const IMAGE_REF& off = offImages_[imageLook_];
  (on_ && (on.HasName() || !off.HasName()) ? on : off).ShowOn(imageView_);
}

void CToggleSwitch::Activate() {
  if (GetView()->IsFocusable()) Notify(EventCode::Activate, !on_);
}

void CToggleSwitch::OnClick(const POINTER_INPUT& input) {
  const int32_t fromMiddle = GetPointIn(GetView(), input).x - GetView()->GetWidth() / 2;
  if (IsActive() && (on_ ? fromMiddle > 0 : fromMiddle < 0)) Activate();
}

void CToggleSwitch::OnMouseEnter(const POINTER_INPUT& input) {
  if (BeginHover(input)) ReportPointerEntered();
}

void CToggleSwitch::OnMouseLeave(const POINTER_INPUT& input) {
  if (EndHover(input)) ReportPointerLeft();
}

void CToggleSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t width = GetContentView()->GetWidth();
  imageView_->SetWidth(width);
  left_->GetView()->SetWidth(width / 2);
  right_->GetView()->SetWidth(width / 2);
  right_->GetView()->SetX(width / 2);
}

void CToggleSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* part : {imageView_, left_->GetView(), right_->GetView()}) {
    part->SetHeight(GetContentView()->GetHeight());
  }
}
