#include "gui/controls/title_button.h"

namespace {

constexpr int32_t kEdgeGap = 2;     // before whichever of icon and title comes first
constexpr int32_t kIconGap = 5;     // from the first one's width to the second one's x
constexpr int32_t kExtraWidth = 9;  // of a button that fits its icon and title

// The focus background as a selected button without the focus shows it.
constexpr SkColor MakePale(SkColor colour) { return (colour & 0x00FFFFFF) | 0x14000000; }

}  // namespace

CTitleButton::CTitleButton(CView* parent)
    : CControl(parent),
      iconView_(Create<CView>(GetContentView())),
      titleView_(Create<CView>(GetContentView())),
      title_(CreateControlLabel(titleView_)) {
  title_->GetView()->SetAutoSize(true);
  title_->GetView()->SetAutoHeight(true);
  GetView()->SetFocusable(true);
}

void CTitleButton::ApplyButtonAttribute(const GUI_ATTRIBUTE& attribute) {
  CView* text = title_->GetView();
  const AttributeValue& value = attribute.value;
  switch (attribute.id) {
    case Attribute::TextAlignX: return text->SetHorizontalAlignment(value.As<Alignment>());
    case Attribute::TextAlignY: return text->SetVerticalAlignment(value.As<Alignment>());
    case Attribute::AutoSize: return text->SetAutoSize(value.Bool());
    case Attribute::TextX: return text->SetX(value.Int());
    case Attribute::TextPaddingRight: return title_->SetRightPadding(value.Int());
    case Attribute::IconSize: return iconView_->SetSize(value.Int(), value.Int());
    case Attribute::TitleAutoSize: fitsTitle_ = value.Bool(); return;
    case Attribute::IconPlacement: placement_ = value.As<IconPlacement>(); return;
    case Attribute::FocusTitleBackground: focusTitleBackground_ = value.Colour(); return;
    case Attribute::TitleWidth: titleWidth_ = value.Int(); return GetView()->SetWidth(titleWidth_);
    default: return;
  }
}

void CTitleButton::FinishAttributes() {
  CView* text = title_->GetView();
  Style().ApplyFont(title_);
  // The title's background changes with the look as well.
  if (AdoptBackground() && titleBackground_ == 0) titleBackground_ = text->GetBackgroundColour();
  titleAlpha_ = titleView_->GetAlpha();
  // The x of an aligned title follows from its width, not the other way round.
  const int32_t indent = text->GetHorizontalAlignment() == Alignment::None ? text->GetX() : 0;
  text->SetSize(GetView()->GetWidth() - indent, GetView()->GetHeight());
}

void CTitleButton::ShowLook(Look look) {
  const bool pale = IsOnlySelected(look);
  if (pale) look = Look::Focus;

  if (!Style().images[look].ShowOn(titleView_)) {
    if (look == Look::Normal) HideImage(titleView_);
    if (!pale) {
      ShowBackground(look);
    } else if (Style().background.focus != 0) {
      ShowBackgroundColour(GetView(), MakePale(Style().background.focus));
    }
  }
  titleView_->SetAlpha(titleAlpha_);

  if (look == Look::Normal || look == Look::Hover) {
    ShowBackgroundColour(title_->GetView(), titleBackground_);
  } else if (look != Look::Disabled && focusTitleBackground_ != 0) {
    ShowBackgroundColour(title_->GetView(), focusTitleBackground_);
  }
  if (IsIconBeside() || placement_ == IconPlacement::Above) Style().icons[look].ShowOn(iconView_);
}

bool CTitleButton::HasIcon() const {
  return std::ranges::any_of(kLooks, [this](Look look) { return Style().icons[look].IsSet(); });
}

bool CTitleButton::IsIconBeside() const {
  return placement_ == IconPlacement::Left || placement_ == IconPlacement::Right;
}

void CTitleButton::ShowTitleIn(int32_t width, std::u16string_view text) {
  titleView_->SetWidth(width);
  title_->GetView()->SetWidth(width);
  title_->SetText(text);
}

void CTitleButton::ShowTitleAlone(std::u16string_view text) {
  if (!fitsTitle_) return title_->SetText(text);
  ShowTitleIn(titleWidth_, text);
  GetView()->SetWidth(title_->GetView()->GetWidth());
}

void CTitleButton::ShowTitleBesideIcon(std::u16string_view text) {
  CView* view = GetView();
  CView* textView = title_->GetView();
  const int32_t iconWidth = iconView_->GetWidth();
  ShowTitleIn(fitsTitle_ ? titleWidth_ : view->GetWidth() - kIconGap - iconWidth, text);
  const int32_t textWidth = textView->GetWidth();
  if (!HasIcon()) return view->SetWidth(textWidth);

  if (fitsTitle_) view->SetWidth(iconWidth + textWidth + kExtraWidth);
  titleView_->SetWidth(textWidth);
  const bool iconFirst = placement_ == IconPlacement::Left;
  iconView_->SetX(iconFirst ? kEdgeGap : textWidth + kIconGap);
  titleView_->SetX(iconFirst ? iconWidth + kIconGap : kEdgeGap);
  textView->SetY(CentreIn(view->GetHeight(), textView->GetHeight()));
  if (iconView_->GetHeight() < view->GetHeight()) {
    iconView_->SetY(CentreIn(view->GetHeight(), iconView_->GetHeight()));
  }
}

void CTitleButton::OnWidthChanged() {
  CControl::OnWidthChanged();
  titleView_->SetWidth(GetContentView()->GetWidth());
}

void CTitleButton::OnHeightChanged() {
  CControl::OnHeightChanged();
  titleView_->SetHeight(GetContentView()->GetHeight());
}

void CTitleButton::SyncSelected() {
  CControl::SyncSelected();
  UpdateStateColours();
}
