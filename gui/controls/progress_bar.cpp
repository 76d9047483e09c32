#include "gui/controls/progress_bar.h"

#include "gui/controls/control.h"

namespace {

constexpr SkColor kBarColour = 0xFFF08040;
constexpr int32_t kRim = 1;  // of the background, around the bar
constexpr int32_t kInitialBarWidth = 2;
constexpr uint32_t kHundred = 100;

}  // namespace

CProgressBar::CProgressBar(CView* parent)
    : CContainer(parent), bar_(Create<CView>(GetContentView())) {
  bar_->SetPosition(kRim, kRim);
  bar_->SetWidth(kInitialBarWidth);
  GetView()->SetBackgroundColour(kColorWhite);
}

void CProgressBar::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  if (Style().background.normal != 0) ShowBackgroundColour(bar_, Style().background.normal);
}

void CProgressBar::SetText(WidgetValue value) {
  CContainer::SetText(std::move(value));
  if (GetValue().IsEmpty()) return;
  const auto [done, maximum] = GetValue().Fraction();
  const uint64_t percent =
      std::min<uint64_t>(uint64_t{done} * kHundred / (maximum != 0 ? maximum : kHundred), kHundred);
  const auto room = static_cast<uint64_t>(std::max(GetView()->GetWidth() - 2 * kRim, 0));
  UpdateLength(bar_, Axis::Horizontal, static_cast<int32_t>(room * percent / kHundred));
  ShowBackgroundColour(bar_, kBarColour);
}

void CProgressBar::SetState(WidgetState state) {
  CContainer::SetState(state);
  const SkColor disabled = Style().background.disabled;
  if (state == WidgetState::Disabled && disabled != 0) ShowBackgroundColour(bar_, disabled);
}

void CProgressBar::OnWidthChanged() {
  CContainer::OnWidthChanged();
  bar_->SetWidth(GetContentView()->GetWidth() - kRim);
}

void CProgressBar::OnHeightChanged() {
  CContainer::OnHeightChanged();
  bar_->SetHeight(GetContentView()->GetHeight() - 2 * kRim);
}
