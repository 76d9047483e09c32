/*
 * Drives the fan chart with the pointer and checks both the positions it reports and the pixels it
 * paints; the history graph and the separator are checked by their pixels alone. The charts stand
 * at (0, 0), so a screen position is the record's value plus the offset of 10: the manual point
 * (100, 200) is gripped at (110, 210). A smaller duty value lies higher on the screen and means
 * more power.
 */
#include "gui/charts/fan_curve_graph.h"
#include "gui/charts/shape.h"
#include "tests/gui/containers/chart_fixture.h"

namespace {

using testing::ElementsAre;
using Charts = ChartTest;

constexpr uint32_t kAmber = 0xF2B700;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGrey = 0xCCCCCC;

TEST_F(Charts, PresetIsAmberAndCannotBeDragged) {
  CFanChart* chart = AddChart(0, 0);
  chart->SetCurveMode(FanProfile::Standard);
  Drag(110, 210, 200, 100);
  EXPECT_EQ(chart->GetPointPositions(), kChartRecord.manual);
  const sim::Frame screen = Capture();
  // Both pixels lie on flat stretches of the preset: duty 197 + 10 = 207 at the left, and 0 + 10 =
  // 10 at the right.
  EXPECT_EQ(screen.At(60, 207), kAmber);
  EXPECT_EQ(screen.At(450, 10), kAmber);
  EXPECT_EQ(screen.Count(kRed) + screen.Count(kGrey), 0u);
}

TEST_F(Charts, ManualPointsKeepTheirOrderAndShowAToolTip) {
  CFanChart* chart = AddChart(0, 0);
  Listen(chart);
  const CToolTip* tip = GetDesktop().GetToolTip();
  Grab(110, 210, 390, 60);
  // The point stops 23 pixels short of its neighbour at 300. Since the curve may not fall towards
  // the right, the neighbours at 150 and 100 are pulled up to its duty of 50.
  EXPECT_THAT(chart->GetPointPositions().temperatures, ElementsAre(0, 277, 300, 400, 495));
  EXPECT_THAT(chart->GetPointPositions().duties, ElementsAre(220, 50, 50, 50, 0));
  EXPECT_TRUE(tip->GetView()->IsVisible());
  // 277 / 495 gives 56 degrees, and (246 - 50) / 246 gives 80 per cent.
  EXPECT_EQ(tip->GetLabel()->GetText(), u"Temperature: 56°C\nFan Power Duty: 80%");
  // Left of the first visible point the line is flat: red at its new height, 50 + 10, while grey
  // still marks the old one, 200 + 10.
  EXPECT_EQ(Capture().At(60, 60), kRed);
  EXPECT_EQ(Capture().At(60, 210), kGrey);
  Release();
  EXPECT_FALSE(tip->GetView()->IsVisible());
  EXPECT_TRUE(chart->IsChanged());
  EXPECT_EQ(CountEvents(EventCode::Activate), 1u);

  // The hidden first point bounds the duty from below.
  Drag(410, 60, 410, 400);
  // Dragged down, the point takes the two before it along, so that the curve still does not fall.
  EXPECT_THAT(chart->GetPointPositions().duties, ElementsAre(220, 220, 220, 220, 0));
  chart->RestorePointPositions();
  Settle();
  EXPECT_EQ(chart->GetPointPositions(), kChartRecord.manual);
  EXPECT_FALSE(chart->IsChanged());
}

TEST_F(Charts, PointBetweenCloseNeighboursComesToRestBetweenThem) {
  CFanChart* chart = AddChart(0, 0);
  // The outer two are 20 pixels apart, less than the usual gap of 23, so no position keeps the
  // full distance from both.
  chart->SetPointPositions({{0, 200, 210, 220, 495}, {220, 200, 150, 100, 0}});
  for (const int32_t x : {100, 221, 400}) {
    Drag(chart->GetPointPositions().temperatures[2] + 10, 160, x, 160);
    EXPECT_THAT(chart->GetPointPositions().temperatures[2],
                testing::AllOf(testing::Ge(200u), testing::Le(220u)));
  }
}

TEST_F(Charts, HistoryFillsTheAreaUnderItsSamplesOnceItHasAScale) {
  auto* graph = Add<CFanCurveGraph>(page, {100, 100, 200, 80});
  const auto draw = [&] {
    for (int i = 0; i < 50; ++i) graph->AppendSample(50);
    return Capture();
  };
  const sim::Frame unscaled = draw();
  graph->SetAttributes(
      Attributes{{Attribute::GraphSetting, GRAPH_SETTING{GraphStyle::History, 100}}});
  const sim::Frame scaled = draw();
  // A sample of 50 on a scale of 100 fills half of the 80 rows, from y = 140 down. So 145 changes
  // and 135 does not, and at x = 150 the samples have not arrived yet.
  EXPECT_NE(scaled.At(250, 145), unscaled.At(250, 145));
  EXPECT_EQ(scaled.At(250, 135), unscaled.At(250, 135));
  EXPECT_EQ(scaled.At(150, 145), unscaled.At(150, 145));
}

TEST_F(Charts, SeparatorIsAWhiteLineUnlessItIsGivenAColour) {
  const struct {
    Attributes attributes;
    uint32_t colour;
  } kCases[] = {
      {{}, 0xFFFFFF},
      {{{Attribute::TextColour, 0}}, 0xFFFFFF},
      {{{Attribute::TextColour, 0xFF1CECFE}}, 0x1CECFE},
  };
  for (const auto& [attributes, colour] : kCases) {
    auto* shape = Add<CShape>(page, {100, 100, 300, 9}, attributes);
    const sim::Frame screen = Capture();
    EXPECT_EQ(screen.At(250, 104), colour);
    EXPECT_EQ(screen.At(250, 105), colour);
    EXPECT_EQ(screen.At(250, 102), screen.At(250, 107));
    // Each case uses the same place, so the shape has to go before the next one is drawn.
    shape->GetView()->GetParent()->RemoveChild(shape->GetView());
  }
}

}  // namespace
