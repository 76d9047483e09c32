#include "gui/text/tool_tip.h"

#include "gui/view/screen_surface.h"

namespace {

constexpr int32_t kInset = 3;
constexpr int32_t kInitialSize = 100;
constexpr float kTextSize = 12;

}  // namespace

CToolTip::CToolTip(CView* parent) {
  CView* box = CreateView(parent);
  box->SetAutoHeight(true);
  label_ = Create<CTextLabel>(box);
  label_->SetTextSize(static_cast<int32_t>(gScaleY * kTextSize));
  label_->GetView()->SetColour(kColorBlack);
  label_->GetView()->SetAutoHeight(true);
  label_->GetView()->SetPosition(kInset, kInset);
  box->SetSize(kInitialSize, kInitialSize);
  box->SetBackgroundColour(kColorWhite);
  box->SetVisible(false);
}

void CToolTip::SetText(std::u16string_view text) {
  label_->SetText(text);
  const CView* label = label_->GetView();
  GetView()->SetSize(label->GetWidth() + 2 * kInset, label->GetHeight() + 2 * kInset);
}

void CToolTip::OnWidthChanged() { label_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kInset); }
