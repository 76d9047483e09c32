// Fan curves in their three units: the controller's, percentages, and the pixels of a chart.
#pragma once

#include "platform/protocols/vixfan.h"

inline constexpr uint32_t kFullPercent = 100;

// All conversions round to nearest.
uint32_t DutyToPercent(uint32_t duty);
uint32_t PercentToDuty(uint32_t percent);

// A plot of 100 degrees by 100 percent, with full duty at its top.
struct PLOT_AREA {
  uint32_t width;
  uint32_t height;
};

// From design pixels to those of the screen.
PLOT_AREA ScalePlotArea(PLOT_AREA plot);

VIXFAN_CURVE CurveToChart(const VIXFAN_CURVE& curve, PLOT_AREA plot);
VIXFAN_CURVE ChartToCurve(const VIXFAN_CURVE& points, PLOT_AREA plot);
VIXFAN_FAN_RECORD RecordToChart(VIXFAN_FAN_RECORD record, PLOT_AREA plot);
