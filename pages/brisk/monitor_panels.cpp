#include "pages/brisk/monitor_panels.h"

#include "gui/charts/fan_curve_graph.h"
#include "gui/controls/animated_image.h"
#include "pages/advanced/top_bar.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/brisk/brisk_style.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"
#include "pages/vixfan/fan_config.h"
#include "pages/vixfan/fan_units.h"
#include "pages/vixfan/vixfan_page.h"

namespace {

using namespace brisk;

enum class Row {
  Column,
  Heading,
  History,
  CpuTemperature,
  CoreVoltage,
  BoardTemperature,
  FanPanel,
  FanList,
  FanGrid,
  Fan,
  FanName,
  CpuFanIcon,
  CpuFanSpeed,
  ChassisFanIcon,
  ChassisFanSpeed,
  PreviewGrid,
  Preview,
  VixFanButton,
};

struct BRISK_MONITOR_ITEM {
  InfoItem item;
  Row value;
  NodeId fanIcon = {};
  StringId fanName = {};
};

// The fans come first.
constexpr BRISK_MONITOR_ITEM kMonitorItems[] = {
    {InfoItem::CpuFan, Row::CpuFanSpeed, Row::CpuFanIcon, StringId::CpuFan},
    {InfoItem::ChassisFan, Row::ChassisFanSpeed, Row::ChassisFanIcon, StringId::ChassisFan},
    {InfoItem::CoreVoltage, Row::CoreVoltage},
    {InfoItem::BoardTemperature, Row::BoardTemperature},
};
constexpr size_t kMonitorItemCount = std::size(kMonitorItems);

constexpr uint64_t kFastFanSpeed = 1000;
constexpr PLOT_AREA kPreviewPlot = {236, 143};

struct MONITOR {
  size_t position = 0;
  uint64_t fanSpeeds[kMonitorItemCount] = {};
};

MONITOR& State() { return RunState<MONITOR>(); }

GUI_NODE* Find(NodeId id) { return FindChildNode(gBriskModeRoot, id); }

template <typename Widget>
Widget* FindWidget(NodeId id) {
  const GUI_NODE* node = Find(id);
  return node ? node->WidgetAs<Widget>() : nullptr;
}

void OnVixFanButtonEvent(GUI_NODE& button, WIDGET_EVENT& event) {
  ShowButtonTip(event, StringId::VixFanTip);
  RememberFocus(button, event);
}

constexpr auto kReading = theme::Paragraph(24, kColorWhite);
constexpr auto kGraphReading = theme::Line(16, kColorWhite, Alignment::End);
constexpr auto kPreviewGrid = theme::Picture(SkinImage::FanPreviewGrid);
constexpr auto kTipButton = theme::Extend(kButton, {{Attribute::NotifyPointer, true}});

constexpr GUI_ATTRIBUTE kHistory[] = {
    {Attribute::Image, SkinImage::TemperatureGrid},
    {Attribute::CurveColour, theme::kCyan},
    {Attribute::GraphSetting, GRAPH_SETTING{GraphStyle::History, 100}},
};

constexpr GUI_ATTRIBUTE kPreview[] = {
    {Attribute::CurveOffsetX, 17},
    {Attribute::CurveOffsetY, 13},
    {Attribute::CurveColour, theme::kCyan},
    {Attribute::GraphSetting, GRAPH_SETTING{GraphStyle::FanCurve, 100}},
};

constexpr GUI_ATTRIBUTE kFanGrid[] = {{Attribute::SpacingY, 5}};

constexpr GUI_PAGE_ROW kSensorRows[] = {
    {Row::Column, {}, WidgetKind::Page, {258, 0, 230, 127}},
    {Row::Heading,
     Row::Column,
     WidgetKind::Label,
     {0, 10, 230},
     kHeading,
     StringId::CpuTemperature},
    {Row::History, Row::Column, WidgetKind::FanCurveGraph, {0, 36, 200, 80}, kHistory},
    {Row::CpuTemperature,
     Row::History,
     WidgetKind::Label,
     {100, 4, 90, 24},
     kGraphReading,
     StringId::NoReading},

    {Row::Column, {}, WidgetKind::Page, {508, 0, 218, 127}},
    {Row::Heading, Row::Column, WidgetKind::Label, {0, 10, 210}, kHeading, StringId::CoreVoltage},
    {Row::CoreVoltage, Row::Column, WidgetKind::Label, {0, 31, 210}, kReading, StringId::NoReading},
    {Row::Heading,
     Row::Column,
     WidgetKind::Label,
     {0, 66, 210},
     kHeading,
     StringId::BoardTemperature},
    {Row::BoardTemperature,
     Row::Column,
     WidgetKind::Label,
     {0, 87, 210},
     kReading,
     StringId::NoReading},
};

constexpr GUI_PAGE_ROW kFanRows[] = {
    {Row::FanPanel, {}, WidgetKind::Page, {0, 437, 726, 246}},
    {Row::Heading, Row::FanPanel, WidgetKind::Label, {18, 9, 330}, kHeading, StringId::FanProfile},
    {Row::FanList, Row::FanPanel, WidgetKind::VerticalList, {18, 36, 358, 195}},
    {Row::FanGrid, Row::FanList, WidgetKind::Grid, {0, 0, 358, 190}, kFanGrid},
    {Row::Heading, Row::FanPanel, WidgetKind::Label, {371, 9, 330}, kHeading, StringId::CpuFan},
    {Row::PreviewGrid, Row::FanPanel, WidgetKind::Picture, {371, 29, 270, 169}, kPreviewGrid},
    {Row::Preview, Row::FanPanel, WidgetKind::FanCurveGraph, {371, 29, 270, 169}, kPreview},
    {Row::VixFanButton,
     Row::FanPanel,
     WidgetKind::PushButton,
     {388, 203, 135, 33},
     kTipButton,
     StringId::VixFanControl,
     {.onActivate = OpenVixFanPage, .onEvent = OnVixFanButtonEvent}},
};

void AppendFan(GUI_NODE& grid, const BRISK_MONITOR_ITEM& fan) {
  const GUI_PAGE_ROW rows[] = {
      {Row::Fan, {}, WidgetKind::Page, {0, 0, 175, 44}},
      {fan.fanIcon, Row::Fan, WidgetKind::AnimatedImage, {0, 5, 31, 31}},
      {Row::FanName, Row::Fan, WidgetKind::Label, {39, 4, 130}, kValue, fan.fanName},
      {fan.value, Row::Fan, WidgetKind::Label, {39, 21, 130}, kValue, StringId::NoReading},
  };
  AppendRows(grid, rows);
}

void ShowReading(Row label, InfoItem item, uint64_t* fanSpeed = nullptr) {
  std::u16string text = gBoardInfo.GetInfoText(item, fanSpeed);
  if (!text.empty()) SetNodeText(Find(label), std::move(text));
}

void SampleCpuTemperature() {
  const int64_t celsius = gBoardInfo.ReadSensor(Sensor::CpuTemperature);
  if (auto* graph = FindWidget<CFanCurveGraph>(Row::History))
    graph->AppendSample(std::clamp<int64_t>(celsius, 0, UINT16_MAX));
  ShowReading(Row::CpuTemperature, InfoItem::CpuTemperature);
}

}  // namespace

void AppendSensorColumns(GUI_NODE& informationPanel) { AppendRows(informationPanel, kSensorRows); }

void AppendFanPanel(GUI_NODE& page) {
  GUI_NODE& grid = *FindChildNode(&AppendRows(page, kFanRows), Row::FanGrid);
  for (const auto& fan : std::span(kMonitorItems).first(gBoardInfo.BriskFanCount))
    AppendFan(grid, fan);
}

void RefreshBriskMonitor() {
  size_t& position = State().position;
  const BRISK_MONITOR_ITEM& due = kMonitorItems[position];
  ShowReading(due.value, due.item, &State().fanSpeeds[position]);
  position = (position + 1) % kMonitorItemCount;
  if (position != 0) return;
  UpdateBriskFanAnimations(true);
  SampleCpuTemperature();
}

void ReadAllBriskSensors() {
  for (size_t i = 0; i < kMonitorItemCount; ++i) RefreshBriskMonitor();
}

void UpdateBriskFanAnimations(bool run) {
  for (size_t fan = 0; fan < gBoardInfo.BriskFanCount; ++fan) {
    auto* icon = FindWidget<CAnimatedImage>(kMonitorItems[fan].fanIcon);
    if (!icon) continue;
    const uint64_t speed = State().fanSpeeds[fan];
    icon->SetFixedImage(speed == 0 ? static_cast<uint16_t>(SkinImage::StoppedFan) : 0);
    icon->SetFrameMode(speed < kFastFanSpeed ? CAnimatedImage::FrameMode::TenFrames
                                             : CAnimatedImage::FrameMode::SixFrames);
    icon->Play(run && speed != 0);
  }
}

void RefreshBriskFanPreview() {
  auto* preview = FindWidget<CFanCurveGraph>(Row::Preview);
  if (preview)
    preview->SetRecord(RecordToChart(GetFanRecord(kCpuFan), ScalePlotArea(kPreviewPlot)));
}
