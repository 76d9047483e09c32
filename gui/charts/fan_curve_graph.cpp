#include "gui/charts/fan_curve_graph.h"

#include "gui/charts/fan_curve.h"
#include "platform/gfx/canvas.h"
#include "resources/skin_ids.h"

namespace {

constexpr SkColor kHistoryLineColour = 0x77FFFFFF;

}  // namespace

void CFanCurveGraph::AppendSample(uint16_t sample) {
  if (samples_.empty()) return;
  samples_.erase(samples_.begin());
  samples_.push_back(sample);
  GetView()->Redraw();
}

void CFanCurveGraph::SetRecord(const VIXFAN_FAN_RECORD& record) {
  record_ = record;
  GetView()->Redraw();
}

void CFanCurveGraph::SetAttributes(AttributeList list) {
  CContainer::SetAttributes(list);
  for (const auto& [id, value] : list) {
    switch (id) {
      case Attribute::Width: samples_.assign(std::max(value.Int(), 0), 0); break;
      case Attribute::FanRecord:
        if (value.FanRecord()) record_ = *value.FanRecord();
        break;
      case Attribute::CurveOffsetX: offset_.x = value.Int(); break;
      case Attribute::CurveOffsetY: offset_.y = value.Int(); break;
      case Attribute::GraphSetting: setting_ = value.GraphSetting(); break;
      case Attribute::CurveColour: curveColour_ = value.Colour(); break;
      default: break;
    }
  }
  GetView()->SetImageShown(true);
}

void CFanCurveGraph::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  setting_.style == GraphStyle::History ? DrawHistory(canvas) : DrawCurve(canvas);
}

void CFanCurveGraph::DrawHistory(SkCanvas& canvas) const {
  if (samples_.empty() || setting_.fullScale == 0) return;
  const int32_t height = GetView()->GetHeight();
  // The samples, then the two bottom corners that close the area under them.
  std::vector<SkPoint> area;
  for (const uint16_t sample : samples_) {
    const int32_t y = height - height * sample / setting_.fullScale;
    area.push_back({static_cast<float>(area.size()), static_cast<float>(y)});
  }
  area.push_back({area.back().x, static_cast<float>(height)});
  area.push_back({0, static_cast<float>(height)});

  const auto fillNumber = static_cast<uint16_t>(SkinImage::HistoryFill);
  if (const SkBitmap* fill = Style().images.normal.LoadNumber(fillNumber)) {
    const SkCanvasSaver saver(canvas);
    canvas.clipPath(area);
    canvas.drawBitmapRect(*fill, nullptr, SkRect::MakeWH(GetView()->GetWidth(), height));
  }
  canvas.drawPolyline(std::span(area).first(samples_.size()),
                      {.color = kHistoryLineColour, .antiAlias = true});
}

void CFanCurveGraph::DrawCurve(SkCanvas& canvas) const {
  const VIXFAN_CURVE* chosen = FindProfileCurve(record_, record_.profile);
  if (!chosen) return;
  VIXFAN_CURVE curve = *chosen;
  if (record_.profile == FanProfile::Manual) curve.duties[0] = curve.duties[1];
  canvas.drawPolyline(MakeFanCurveLine(curve, *this, offset_),
                      {.color = curveColour_, .antiAlias = true});
}
