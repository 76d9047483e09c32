#include "pages/vixfan/fan_units.h"

#include <algorithm>

#include "gui/widgets/widget_style.h"

namespace {

constexpr uint32_t kPlotDegrees = 100;

// A value beyond its scale counts as the end of it.
uint32_t Rescale(uint32_t value, uint32_t from, uint32_t to) {
  return (2 * std::min(value, from) * to + from) / (2 * from);
}

}  // namespace

uint32_t DutyToPercent(uint32_t duty) { return Rescale(duty, kFullFanDuty, kFullPercent); }
uint32_t PercentToDuty(uint32_t percent) { return Rescale(percent, kFullPercent, kFullFanDuty); }

PLOT_AREA ScalePlotArea(PLOT_AREA plot) {
  return {static_cast<uint32_t>(ScaleX(plot.width)), static_cast<uint32_t>(ScaleY(plot.height))};
}

VIXFAN_CURVE CurveToChart(const VIXFAN_CURVE& curve, PLOT_AREA plot) {
  VIXFAN_CURVE points = curve;
  for (uint32_t& x : points.temperatures) x = Rescale(x, kPlotDegrees, plot.width);
  for (uint32_t& y : points.duties)
    y = Rescale(kFullPercent - DutyToPercent(y), kFullPercent, plot.height);
  return points;
}

VIXFAN_CURVE ChartToCurve(const VIXFAN_CURVE& points, PLOT_AREA plot) {
  VIXFAN_CURVE curve = points;
  for (uint32_t& x : curve.temperatures) x = Rescale(x, plot.width, kPlotDegrees);
  for (uint32_t& y : curve.duties)
    y = PercentToDuty(Rescale(plot.height - std::min(y, plot.height), plot.height, kFullPercent));
  return curve;
}

VIXFAN_FAN_RECORD RecordToChart(VIXFAN_FAN_RECORD record, PLOT_AREA plot) {
  for (VIXFAN_CURVE* curve :
       {&record.standard, &record.turbo, &record.silent, &record.fullSpeed, &record.manual}) {
    *curve = CurveToChart(*curve, plot);
  }
  return record;
}
