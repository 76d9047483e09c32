#include "gui/controls/control.h"

#include <utility>

namespace {

constexpr int32_t kControlTextSize = 20;

}  // namespace

void CControl::OnFocus() {
  CContainer::OnFocus();
  UpdateStateColours();
}

void CControl::OnBlur() {
  CContainer::OnBlur();
  UpdateStateColours();
}

void CControl::Report(EventCode code, WidgetValue value) {
  if (CanNotify()) Notify(code, std::move(value));
}

bool CControl::ActivateOnEnter(CONTROL_ACTION action) {
  if (action != ACTION_SELECT) return CContainer::OnKey(action);
  if (IsActive()) Activate();
  return true;
}

bool CControl::BeginSharedHover(const POINTER_INPUT& input) {
  if (!BeginHover(input)) return false;
  CElement::OnMouseEnter(input);
  return true;
}

bool CControl::EndSharedHover(const POINTER_INPUT& input) {
  if (!EndHover(input)) return false;
  CElement::OnMouseLeave(input);
  return true;
}

void CControl::ShowBackground(Look look) {
  const SkColor colour = Style().background[look];
  if (colour != 0 || look == Look::Normal) ShowBackgroundColour(GetView(), colour);
}

bool CControl::AdoptBackground() {
  if (std::exchange(backgroundAdopted_, true)) return false;
  if (Style().background.normal == 0) Style().background.normal = GetView()->GetBackgroundColour();
  return true;
}

CTextControl::CTextControl(CView* parent)
    : CControl(parent), label_(CreateControlLabel(GetContentView())) {}

void CTextControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  CView* text = label_->GetView();
  if (!text->IsAutoWidth()) text->SetWidth(GetContentView()->GetWidth());
}

void CTextControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  CView* text = label_->GetView();
  if (!text->IsAutoHeight()) text->SetHeight(GetContentView()->GetHeight());
}

int32_t CTextControl::GetFittingWidth() const {
  return GetContentView()->GetX() + label_->GetView()->GetWidth() + GetInsetX();
}

int32_t CTextControl::GetFittingHeight() const {
  return GetContentView()->GetY() + label_->GetView()->GetHeight() + GetInsetY();
}

void CTextControl::FitToLabel() {
  const CView* text = label_->GetView();
  if (text->IsAutoHeight()) UpdateLength(GetView(), Axis::Vertical, GetFittingHeight());
  if (text->IsAutoWidth()) UpdateLength(GetView(), Axis::Horizontal, GetFittingWidth());
}

CTextLabel* CreateControlLabel(CView* parent) {
  auto* label = Create<CTextLabel>(parent);
  label->SetTextSize(ScaleY(kControlTextSize));
  label->GetView()->SetColour(kDarkGrey);
  return label;
}

void KeepToOneLine(CTextLabel* label) {
  label->SetMultiLine(false);
  label->SetWordWrap(false);
}

void EnableBox(CView* view) {
  view->SetBorderEnabled(true);
  view->SetFillEnabled(true);
  view->SetShadowEnabled(true);
}

void ShowTextColour(const CTextLabel* label, SkColor colour) {
  if (colour != 0 && colour != label->GetView()->GetColour()) label->GetView()->SetColour(colour);
}

void ShowBackgroundColour(CView* view, SkColor colour) {
  if (colour != view->GetBackgroundColour()) view->SetBackgroundColour(colour);
}

void HideImage(CView* view) {
  if (view->IsImageShown()) view->SetImageShown(false);
}
