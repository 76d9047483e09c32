#include "gui/controls/gauge.h"

#include "gui/widgets/value_text.h"

namespace {

constexpr int32_t kFullScale = 900;
// Ticks and needles are drawn pointing up, a quarter turn before angle 0.
constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kFullTurn = 360;

struct TICK_KIND {
  int32_t step;  // degrees
  float width;
  float length;
  SkColor colour;
};
constexpr TICK_KIND kMajorTick = {30, 3, 8, 0xFFD06515};
constexpr TICK_KIND kMinorTick = {6, 2, 5, kDarkGrey};

// Of the dial's height: where the ticks begin and where the value stands.
constexpr float kTickTop = 0.1f;
constexpr float kValueTop = 0.57f;
constexpr float kNumberSize = 10;
constexpr float kNumberDrop = 20;  // from a major tick's end to its number's baseline

using enum Attribute;

// The dial, then the two needles.
constexpr IMAGE_ATTRIBUTES kImageAttributes[] = {
    {DialImageName, DialImagePackage, DialImage},
    {FirstNeedleImageName, FirstNeedleImagePackage, FirstNeedleImage},
    {SecondNeedleImageName, SecondNeedleImagePackage, SecondNeedleImage},
};
constexpr SkinImage kSkin[] = {SkinImage::GaugeDial, SkinImage::GaugeNeedle, SkinImage::GaugeHub};

}  // namespace

CGauge::CGauge(CView* parent)
    : CContainer(parent),
      needles_{Create<CView>(GetContentView()), Create<CView>(GetContentView())},
      label_(Create<CTextLabel>(GetContentView())) {
  CView* text = label_->GetView();
  text->SetAutoSize(true);
  text->SetColour(kDarkGrey);
  text->SetHorizontalAlignment(Alignment::Centre);
  label_->SetText(u"0");
}

void CGauge::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == StartAngle) startAngle_ = value.Int();
    if (id == EndAngle) endAngle_ = value.Int();
  }
  CView* const views[] = {GetView(), needles_.front(), needles_.back()};
  for (size_t i = 0; i < std::size(views); ++i) {
    IMAGE_REF image = GetSkinImage(kSkin[i]);
    for (const GUI_ATTRIBUTE& attribute : list) kImageAttributes[i].Apply(attribute, image);
    image.ShowOn(views[i]);
  }
  GetView()->Redraw();
}

void CGauge::SetText(WidgetValue value) {
  CContainer::SetText(std::move(value));
  const TextStyle style = GetTextStyle();
  const auto reading = static_cast<uint16_t>(ReadNumberValue(GetValue().Number(), style));
  const int32_t angle =
      Interpolate(startAngle_ + kQuarterTurn, endAngle_ + kQuarterTurn, 1.0 * reading / kFullScale);
  for (CView* needle : needles_) needle->SetRotation(angle);

  const auto* range = IsSignedStyle(style) ? GetData<NUMBER_RANGE>() : nullptr;
  label_->SetText(ValueToText(GetValue(), style, range ? range->display : NumberDisplay::Signed));
}

void CGauge::Draw(SkCanvas& canvas) {
  CContainer::Draw(canvas);
  if (endAngle_ <= startAngle_) return;
  for (int32_t degrees = 0; degrees <= endAngle_ - startAngle_; degrees += kMinorTick.step) {
    DrawTick(canvas, degrees);
  }
}

// The tick that lies so many degrees after the start.
void CGauge::DrawTick(SkCanvas& canvas, int32_t degrees) const {
  const float centre = static_cast<float>(GetView()->GetWidth()) / 2;
  const auto height = static_cast<float>(GetView()->GetHeight());
  const SkCanvasSaver saver(canvas);
  canvas.rotate(static_cast<float>(kQuarterTurn + startAngle_ + degrees), centre, height / 2);

  const bool major = degrees % kMajorTick.step == 0;
  const TICK_KIND& tick = major ? kMajorTick : kMinorTick;
  const float top = kTickTop * height;
  canvas.drawLine({centre, top}, {centre, top + tick.length},
                  {.color = tick.colour, .antiAlias = true, .strokeWidth = tick.width});

  // The end of a full circle is also its start.
  const int32_t span = endAngle_ - startAngle_;
  if (!major || degrees == 0 || (degrees == span && span == kFullTurn)) return;
  const std::u16string number = Int64ToDecimalString(int64_t{kFullScale} * degrees / span);
  canvas.drawText(number, centre - static_cast<float>(number.size()) * kNumberSize / 4,
                  top + tick.length + kNumberDrop,
                  {.color = kDarkGrey, .antiAlias = true, .textSize = kNumberSize});
}

void CGauge::OnWidthChanged() {
  CContainer::OnWidthChanged();
  const int32_t width = GetContentView()->GetWidth();
  for (CView* needle : needles_) {
    needle->SetWidth(width);
    needle->SetPivotX(width / 2);
  }
}

void CGauge::OnHeightChanged() {
  CContainer::OnHeightChanged();
  const int32_t height = GetContentView()->GetHeight();
  for (CView* needle : needles_) {
    needle->SetHeight(height);
    needle->SetPivotY(height / 2);
  }
  label_->GetView()->SetY(static_cast<int32_t>(static_cast<float>(height) * kValueTop));
}
