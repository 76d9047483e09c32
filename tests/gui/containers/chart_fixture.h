// A fan record in the pixels of a 515 x 266 chart, and such a chart.
#pragma once

#include "gui/charts/fan_chart.h"
#include "resources/skin_ids.h"
#include "tests/gui/containers/container_fixture.h"

// The chart keeps 10 pixels free on each side, so temperatures run from 0 to 515 - 20 = 495 and
// duties from 0 to 266 - 20 = 246. Duties count downwards from the top edge: 0 is full power.
inline constexpr VIXFAN_FAN_RECORD kChartRecord = [] {
  VIXFAN_FAN_RECORD record{};
  record.standard = {{0, 99, 248, 347, 495}, {197, 197, 98, 0, 0}};
  record.manual = {{0, 100, 300, 400, 495}, {220, 200, 150, 100, 0}};
  return record;
}();

class ChartTest : public ContainerTest {
 protected:
  CFanChart* AddChart(int32_t x, int32_t y) {
    auto* chart = Add<CFanChart>(page, {x, y, 515, 266},
                                 {{Attribute::FanRecord, &kChartRecord},
                                  {Attribute::CurveOffsetX, 10},
                                  {Attribute::CurveOffsetY, 10},
                                  {Attribute::Background, 0xFF2B2C2D}});
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
      auto* point =
          Add<CContainer>(chart, {0, 0, 21, 21}, {{Attribute::Image, SkinImage::ChartPoint}});
      point->GetView()->SetImageShown(true);
    }
    // The points have to exist by now, because restoring puts them at their places in the record.
    chart->SetCurveMode(FanProfile::Manual);
    chart->RestorePointPositions();
    return chart;
  }
};
