#include "gui/controls/image_button.h"

#include "gui/widgets/value_text.h"

namespace {

constexpr int32_t kActionIconSize = 10;
constexpr int32_t kActionIconInset = 5;  // from the right edge
// A click this near the right edge counts as one on the action icon.
constexpr int32_t kActionZoneWidth = 23;
constexpr uint8_t kSelectedTitleAlpha = 100;

}  // namespace

CImageButton::CImageButton(CView* parent)
    : CTitleButton(parent), actionIconView_(Create<CView>(GetContentView())) {}

void CImageButton::SetAttributes(AttributeList list) {
  CTitleButton::SetAttributes(list);
  for (const GUI_ATTRIBUTE& attribute : list) ApplyAttribute(attribute);
  if (!IsIconBeside()) placement_ = IconPlacement::None;
  Style().icons.hoverFocus = Style().icons.hover;
  FinishAttributes();
}

void CImageButton::ApplyAttribute(const GUI_ATTRIBUTE& attribute) {
  switch (attribute.id) {
    case Attribute::AutoHeight: title_->GetView()->SetAutoHeight(attribute.value.Bool()); break;
    case Attribute::ActionIcon: actionIcon_ = attribute.value.ImageNumber(); break;
    case Attribute::HotActionIcon:
      hotActionIcon_ = attribute.value.ImageNumber();
      actionIconView_->SetSize(kActionIconSize, kActionIconSize);
      break;
    default: ApplyButtonAttribute(attribute);
  }
}

void CImageButton::SetText(WidgetValue value) {
  CTitleButton::SetText(std::move(value));
  const std::u16string text = ValueToText(GetValue(), GetTextStyle());
  if (text.empty()) return title_->SetText(text);
  IsIconBeside() ? ShowTitleBesideIcon(text) : ShowTitleAlone(text);
  const CView* content = GetContentView();
  actionIconView_->SetPosition(content->GetWidth() - kActionIconInset - actionIconView_->GetWidth(),
                               CentreIn(content->GetHeight(), actionIconView_->GetHeight()));
}

void CImageButton::UpdateStateColours() {
  const Look look = GetLook();
  ShowLook(look);
  if (IsOnlySelected(look)) titleView_->SetAlpha(kSelectedTitleAlpha);
  ShowTextColour(title_, Style().text[IsOnlySelected(look) ? Look::Focus : look]);
  ShowActionIcon(look);
}

void CImageButton::ShowActionIcon(Look look) {
  if (actionIcon_ == 0 || hotActionIcon_ == 0 || look == Look::Disabled) return;
  if (!IsHovered()) return HideImage(actionIconView_);
  Style().icons.hover.ShowNumberOn(actionIconView_, hot_ ? hotActionIcon_ : actionIcon_);
}

void CImageButton::ReportCommand(ItemCommand command) {
  Report(EventCode::Activate, static_cast<uint8_t>(command));
}

void CImageButton::Activate() {
  const Ref<CView> keepAlive = GetView();
  ReportCommand(ItemCommand::Open);
  UpdateStateColours();
}

bool CImageButton::OnKey(CONTROL_ACTION action) {
  if (action == ACTION_SELECT) return true;
  switch (GetLastScanCode()) {
    case SCAN_F4: ReportCommand(ItemCommand::Open); return true;
    case SCAN_DELETE: ReportCommand(ItemCommand::ActionIcon); return true;
    default: return CTitleButton::OnKey(action);
  }
}

bool CImageButton::IsInActionZone(const POINTER_INPUT& input) const {
  const auto [x, y] = GetPointIn(GetView(), input);
  const int32_t width = GetContentView()->GetWidth();
  return x > width - kActionZoneWidth && x <= width && y > 0 && y <= GetContentView()->GetHeight();
}

bool CImageButton::IsOnActionIcon(const POINTER_INPUT& input) const {
  const auto [x, y] = GetPointIn(GetView(), input);
  const int32_t right = GetContentView()->GetWidth() - kActionIconInset;
  const int32_t middle = GetContentView()->GetHeight() / 2;
  return x > right - kActionIconSize && x <= right && y > middle - kActionIconSize / 2 &&
         y <= middle + kActionIconSize;
}

void CImageButton::OnClick(const POINTER_INPUT& input) {
  if (IsActive() && IsInActionZone(input)) ReportCommand(ItemCommand::ActionIcon);
}

void CImageButton::OnCode4(const POINTER_INPUT& input) {
  if (IsActive() && !IsInActionZone(input)) Activate();
}

void CImageButton::OnMouseEnter(const POINTER_INPUT& input) {
  if (!IsActive()) return;
  hot_ = IsOnActionIcon(input);
  if (!BeginSharedHover(input)) ShowActionIcon(GetLook());
}

void CImageButton::OnMouseLeave(const POINTER_INPUT& input) {
  hot_ = false;
  EndSharedHover(input);
}

void CImageButton::OnBlur() {
  hot_ = false;
  CTitleButton::OnBlur();
}
