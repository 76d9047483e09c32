#include "gui/charts/fan_curve.h"

FanCurveLine MakeFanCurveLine(const VIXFAN_CURVE& curve, const CWidget& widget, VIEW_POINT offset) {
  const auto at = [&](uint32_t x, uint32_t y) {
    return SkPoint{static_cast<float>(static_cast<int32_t>(x + offset.x)),
                   static_cast<float>(static_cast<int32_t>(y + offset.y))};
  };
  FanCurveLine line;
  line[0] = at(0, widget.GetContentView()->GetHeight() - 2 * offset.y);
  line[1] = at(0, curve.duties.front());
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    line[i + 2] = at(curve.temperatures[i], curve.duties[i]);
  }
  line.back() = at(widget.GetView()->GetWidth() - 2 * offset.x, curve.duties.back());
  return line;
}
