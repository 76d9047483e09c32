#include "gui/controls/picture.h"

namespace {

constexpr uint8_t kOpaque = 255;

constexpr int32_t kCaptionTextSize = 9;
// A centred caption leaves this much of the picture's right edge out of account.
constexpr int32_t kCaptionRightInset = 3;

}  // namespace

CPicture::CPicture(CView* parent)
    : CControl(parent),
      imageView_(Create<CView>(GetContentView())),
      overlay_(Create<CView>(GetContentView())) {}

void CPicture::SetAttributes(AttributeList list) {
  CControl::SetAttributes(list);
  if (Style().background.normal != 0) ShowBackgroundColour(imageView_, Style().background.normal);
}

void CPicture::UpdateStateColours() {
  const PER_LOOK<IMAGE_REF>& images = Style().images;
  const bool disabled = GetState() == WidgetState::Disabled;
  (disabled ? images.disabled : images.normal).ShowOn(imageView_);
  if (disabled || !IsHovered() || !images.hover.ShowOn(overlay_)) HideImage(overlay_);
}

void CPicture::OnWidthChanged() {
  CControl::OnWidthChanged();
  for (CView* layer : {imageView_, overlay_}) layer->SetWidth(GetContentView()->GetWidth());
}

void CPicture::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* layer : {imageView_, overlay_}) layer->SetHeight(GetContentView()->GetHeight());
}

CPictureLabel::CPictureLabel(CView* parent)
    : CPicture(parent), label_(Create<CTextLabel>(GetImageView())) {
  label_->SetMultiLine(false);
  label_->GetView()->SetAutoSize(true);
}

void CPictureLabel::SetAttributes(AttributeList list) {
  CPicture::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::CaptionX) position_.x = value.Int();
    if (id == Attribute::CaptionY) position_.y = value.Int();
  }
  label_->SetTextSize(Style().textSize != 0 ? Style().textSize : ScaleY(kCaptionTextSize));
  ShowTextColour(label_, kColorWhite);
}

void CPictureLabel::SetText(WidgetValue value) {
  CPicture::SetText(std::move(value));
  label_->SetText(GetValue().Text());
  const CView* content = GetContentView();
  CView* text = label_->GetView();
  if (position_ != kCentred) return text->SetPosition(position_.x, position_.y);
  text->SetPosition(CentreIn(content->GetWidth() - kCaptionRightInset, text->GetWidth()),
                    CentreIn(content->GetHeight(), text->GetHeight()));
}

void CPictureButton::SetLatched(bool on) {
  latched_ = on;
  UpdateStateColours();
}

void CPictureButton::UpdateStateColours() {
  const PER_LOOK<IMAGE_REF>& images = Style().images;
  const Look look = GetDimmableLook();
  const bool hovered = look == Look::Hover || look == Look::HoverFocus;
  if (hovered && !images.hover.IsSet()) return;

  Look image = hovered || look == Look::Focus ? Look::Focus : Look::Normal;
  if (latched_) image = hovered ? Look::HoverFocus : Look::Hover;
  images.normal.ShowNumberOn(GetImageView(), images[image].number);
  if (latched_ && look == Look::Focus) {
    images.normal.ShowNumberOn(GetOverlay(), images.focus.number);
  } else {
    HideImage(GetOverlay());
  }
}

void CPictureButton::Activate() {
  const Ref<CView> keepAlive = GetView();
  Report(EventCode::Activate);
  UpdateStateColours();
}

void CPictureButton::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive()) Activate();
}

void CImageSwitcher::SetAttributes(AttributeList list) {
  CControl::SetAttributes(list);
  Style().images.normal.ShowOn(GetImageView());
  GetOverlay()->SetImage(GetImageView()->GetImage());
}

void CImageSwitcher::UpdateStateColours() {
  if (GetState() != WidgetState::Disabled && !IsHovered()) {
    Style().images.normal.ShowOn(GetImageView());
  }
}

void CImageSwitcher::SetImageId(uint16_t number) {
  GetOverlay()->SetImage(GetImageView()->GetImage());
  Style().images.normal.number = number;
  Style().images.normal.ShowOn(GetImageView());
}

void CImageSwitcher::StartTransition() {
  if (animation_.IsRunning()) OnEnd(0);
  GetImageView()->SetImageShown(true);
  GetOverlay()->SetImageShown(true);
  OnProgress(0, 0);
  animation_.StartAnimation();
}

void CImageSwitcher::OnProgress(int32_t /*id*/, double t) {
  const int32_t width = GetContentView()->GetWidth();
  if (transition_ == Transition::Grow) {
    GetOverlay()->SetAlpha(0);
    GetImageView()->SetWidth(Interpolate(0, width, t));
  } else {
    GetOverlay()->SetAlpha(static_cast<uint8_t>(Interpolate(kOpaque, 0, t)));
    GetImageView()->SetX(Interpolate(width, 0, t));
  }
}

void CImageSwitcher::OnEnd(int32_t /*id*/) {
  HideImage(GetOverlay());
  GetImageView()->SetX(0);
  GetImageView()->SetWidth(GetContentView()->GetWidth());
}

void CImageSwitcher::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive() && HasId()) Notify(EventCode::Activate);
}
