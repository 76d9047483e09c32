#include "pages/vixfan/vixfan_page.h"

#include <algorithm>

#include "gui/charts/fan_chart.h"
#include "gui/controls/picture.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/questions/form_navigation.h"
#include "pages/theme/theme.h"
#include "pages/vixfan/fan_config.h"
#include "pages/vixfan/fan_units.h"
#include "platform/uefi/services.h"

namespace {

enum class Row {
  Root,
  Picture,
  Grid,
  DimmedGrid,
  Text,
  FanColumn,
  OptimizeAll,
  FanList,
  SetSwitch,
  Charts,
  Point,
  Panel,
  Slider,
  FanOff,
  FanOffLabel,
  ButtonBar,
  Undo,
  Apply,
  Exit,
};

// A profile's button has the FanProfile as its id.
constexpr FanProfile kProfiles[] = {FanProfile::Standard, FanProfile::Silent, FanProfile::Turbo,
                                    FanProfile::FullSpeed, FanProfile::Manual};

NodeRef gVixFanRoot;
size_t gCurrentFan = 0;
// While the focus is on the list of fans, the controls of the current fan step back.
bool gDimmed = false;

GUI_NODE* Find(NodeId id) { return FindChildNode(gVixFanRoot, id); }

CFanChart& GetChart(size_t fan = gCurrentFan) {
  return *Find(Row::Charts)->children[fan]->WidgetAs<CFanChart>();
}

FanSet GetChartSet() { return FanSet{GetChart().GetControlForm()}; }

// The chart's plot, inside a margin of kChartMargin.
constexpr int16_t kChartMargin = 10;
constexpr PLOT_AREA kPlotArea = {495, 246};

PLOT_AREA GetPlotArea() { return ScalePlotArea(kPlotArea); }

// Shows the fan's record in force. A new calibration may have raised its minimum duty.
void LoadChart(size_t fan) {
  VIXFAN_FAN_RECORD record = GetFanRecord(fan);
  for (uint32_t& temperature : record.manual.temperatures)
    temperature = std::max(temperature, record.startTemperature);
  for (uint32_t& duty : record.manual.duties) duty = std::max(duty, record.minimumDuty);
  record.manual.duties.back() = kFullFanDuty;

  CFanChart& chart = GetChart(fan);
  chart.SetRecord(RecordToChart(record, GetPlotArea()));
  chart.SetPointPositions(chart.GetRecord().manual);
  chart.SetCurveMode(record.profile);
}

bool ManualCurveChanged() {
  const CFanChart& chart = GetChart();
  return ChartToCurve(chart.GetRecord().manual, GetPlotArea()) !=
         ChartToCurve(chart.GetPointPositions(), GetPlotArea());
}

bool HasUnappliedChanges() {
  const CFanChart& chart = GetChart();
  return chart.GetCurveMode() == FanProfile::Manual &&
         (ManualCurveChanged() || chart.IsFanOff() != (chart.GetRecord().fanOff != 0));
}

void ShowControl(NodeId id, bool shown, bool enabled = true) {
  using enum WidgetState;
  GUI_NODE* node = Find(id);
  node->Widget()->SetDimmed(gDimmed);
  SetNodeState(node, !shown ? Hidden : enabled ? Normal : Disabled);
}

void ShowProfileButton(FanProfile profile, bool chosen) {
  const auto pick = [chosen](SkinImage knob, SkinImage stop) {
    return static_cast<uint16_t>(chosen ? knob : stop);
  };
  PER_LOOK<IMAGE_REF>& icons = Find(profile)->Widget()->Style().icons;
  icons.normal.number = pick(SkinImage::ProfileKnob, SkinImage::ProfileStop);
  icons.disabled.number = pick(SkinImage::ProfileKnobDimmed, SkinImage::ProfileStop);
  icons.focus.number = icons.hoverFocus.number =
      pick(SkinImage::ProfileKnobFocus, SkinImage::ProfileStopFocus);
  icons.hover.number = icons.normal.number;
  ShowControl(profile, true);
}

// Brings every control in line with the current fan's chart.
void UpdateControls() {
  for (size_t fan = 0; fan < gBoardInfo.FanCount; ++fan) {
    const bool current = fan == gCurrentFan;
    SetNodeState(Find(Row::Charts)->children[fan],
                 current ? WidgetState::Normal : WidgetState::Hidden);
    CContainer* button = Find(Row::FanList)->children[fan]->Widget();
    button->Style().text.normal = current ? theme::kAmber : theme::kText;
    button->UpdateStateColours();
  }
  const CFanChart& chart = GetChart();
  for (const FanProfile profile : kProfiles)
    ShowProfileButton(profile, profile == chart.GetCurveMode());
  ShowControl(Row::Grid, !gDimmed);
  ShowControl(Row::DimmedGrid, gDimmed);
  SetNodeText(Find(Row::SetSwitch), WidgetValue(GetChartSet() == FanSet::A));
  ShowControl(Row::SetSwitch, GetChartSet() != FanSet::Automatic);

  const bool manual = chart.GetCurveMode() == FanProfile::Manual;
  Find(Row::FanOff)->WidgetAs<CPictureButton>()->SetLatched(chart.IsFanOff());
  ShowControl(Row::FanOff, chart.GetRecord().canSwitchOff, manual);
  ShowControl(Row::FanOffLabel, chart.GetRecord().canSwitchOff, manual);
  ShowControl(Row::Undo, true, HasUnappliedChanges());
  ShowControl(Row::Apply, true, HasUnappliedChanges());
}

void FocusProfileButton() {
  FocusNode(Find(GetChart().GetCurveMode()));
  UpdateControls();
}

void ApplyCurrentFan() {
  CFanChart& chart = GetChart();
  chart.SavePointPositions();
  ApplyVixFanSettings(gCurrentFan,
                      {chart.GetCurveMode(), ChartToCurve(chart.GetPointPositions(), GetPlotArea()),
                       GetChartSet(), chart.IsFanOff()});
  RefreshBriskFanPreview();
  FocusProfileButton();
}

// Loads a record set into the current fan's chart, which keeps its fan-off flag.
void LoadRecordSet(FanSet set) {
  CFanChart& chart = GetChart();
  const FanProfile profile = chart.GetCurveMode();
  const bool fanOff = chart.IsFanOff() && set == FanSet::B;
  LoadFanRecordSet(gCurrentFan, set);
  LoadChart(gCurrentFan);
  chart.SetCurveMode(profile);
  chart.SetControlForm(static_cast<uint32_t>(set));
  chart.SetFanOff(fanOff);
}

template <FanProfile profile>
void OnProfileButton() {
  if (profile == FanProfile::Manual) LoadRecordSet(GetChartSet());
  GetChart().SetCurveMode(profile);
  ApplyCurrentFan();
}

void OnRecordSetSwitch(const WidgetValue& pulseWidth) {
  LoadRecordSet(pulseWidth.Number() != 0 ? FanSet::A : FanSet::B);
  ApplyCurrentFan();
}

void OnFanOffToggle() {
  GetChart().SetFanOff(!GetChart().IsFanOff());
  UpdateControls();
}

void OnVixFanUndo() {
  CFanChart& chart = GetChart();
  chart.SetFanOff(chart.GetRecord().fanOff != 0);
  chart.RestorePointPositions();
  FocusProfileButton();
}

void LoadAllCharts() {
  InitVixFanConfig();
  RefreshBriskFanPreview();
  for (size_t fan = 0; fan < gBoardInfo.FanCount; ++fan) LoadChart(fan);
  FocusProfileButton();
}

void OnOptimizeAll() {
  EFI_HANDLE handle = nullptr;
  gBS->InstallProtocolInterface(&handle, &ZELT_FAN_REFRESH_SIGNAL_GUID, EFI_NATIVE_INTERFACE,
                                nullptr);
  LoadAllCharts();
}

void OnFanButton(size_t fan, const WIDGET_EVENT& event) {
  if (event.code == EventCode::Activate) {
    gCurrentFan = fan;
    FocusProfileButton();
  } else if (event.code == EventCode::FocusGained || event.code == EventCode::FocusLost) {
    gDimmed = event.code == EventCode::FocusGained;
    UpdateControls();
  }
}

void OnVixFanExit() {
  MarkNodeRefresh(gFormPageNode);
  ReturnToFormPage();
}

constexpr auto kGrid = theme::Picture(SkinImage::FanChartGrid);
constexpr auto kDimmedGrid = theme::Picture(SkinImage::FanChartGridDimmed);
constexpr auto kTrack = theme::Picture(SkinImage::ProfileTrack);
constexpr auto kColumnRule = theme::Fill(theme::kPopupButton);
constexpr auto kFanOffLabel = theme::Line(theme::kSmallSize, theme::kText);
constexpr auto kSmallButton = theme::Extend(theme::kButton, {{Attribute::TextSize, 14}});
constexpr auto kProfile =
    theme::Extend(theme::kLink, {{Attribute::TextSize, theme::kSmallSize},
                                 {Attribute::TitleWidth, 80},
                                 {Attribute::IconPlacement, IconPlacement::Above},
                                 {Attribute::IconSize, 27},
                                 {Attribute::Icon, SkinImage::ProfileStop}});

constexpr GUI_ATTRIBUTE kSetSwitch[] = {
    {Attribute::ToggleTexts, ToggleTexts::FanMode},
    {Attribute::TextColour, theme::kText},
    {Attribute::FocusTextColour, theme::kText},
    {Attribute::DisabledTextColour, theme::kDisabledText},
    {Attribute::OnImage, SkinImage::FanModePwm},
    {Attribute::OffImage, SkinImage::FanModeDc},
    {Attribute::HoverOnImage, SkinImage::FanModePwm},
    {Attribute::HoverOffImage, SkinImage::FanModeDc},
    {Attribute::FocusOnImage, SkinImage::FanModePwmFocus},
    {Attribute::FocusOffImage, SkinImage::FanModeDcFocus},
    {Attribute::HoverFocusOnImage, SkinImage::FanModePwmFocus},
    {Attribute::HoverFocusOffImage, SkinImage::FanModeDcFocus},
    {Attribute::DisabledOnImage, SkinImage::FanModePwmDisabled},
    {Attribute::DisabledOffImage, SkinImage::FanModeDcDisabled},
};

constexpr GUI_ATTRIBUTE kFanOff[] = {
    {Attribute::Image, SkinImage::FanOffClear},
    {Attribute::FocusImage, SkinImage::FanOffClearFocus},
    {Attribute::HoverImage, SkinImage::FanOffSet},
    {Attribute::HoverFocusImage, SkinImage::FanOffSetFocus},
};

constexpr GUI_ATTRIBUTE kFanList[] = {{Attribute::ListSpacing, 6}};
constexpr GUI_ATTRIBUTE kChart[] = {{Attribute::CurveOffsetX, kChartMargin},
                                    {Attribute::CurveOffsetY, kChartMargin}};
constexpr GUI_ATTRIBUTE kPoint[] = {{Attribute::Image, SkinImage::ChartPoint},
                                    {Attribute::FocusImage, SkinImage::ChartPointFocus},
                                    {Attribute::HoverImage, SkinImage::ChartPointHover}};

template <FanProfile profile>
constexpr GUI_PAGE_ROW ProfileRow(int16_t x, StringId text) {
  return {profile,
          Row::Slider,
          WidgetKind::PushButton,
          {x, 11, 80, 47},
          kProfile,
          text,
          {.onActivate = OnProfileButton<profile>}};
}

constexpr GUI_PAGE_ROW BarButtonRow(Row id, int16_t x, StringId text, void (*onActivate)()) {
  return {id,
          Row::ButtonBar,
          WidgetKind::PushButton,
          {x, 19, 130, 35},
          theme::kButton,
          text,
          {.onActivate = onActivate}};
}

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Page, kFullScreen, {}, {}, {.onAbort = OnVixFanExit}},
    {Row::Picture, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Picture, Row::Root, WidgetKind::Picture, {0, 94, 1024, 610}, theme::kBand},
    {Row::Grid, Row::Root, WidgetKind::Picture, {304, 233, 546, 289}, kGrid},
    {Row::DimmedGrid, Row::Root, WidgetKind::Picture, {304, 233, 546, 289}, kDimmedGrid},
    {Row::Text,
     Row::Root,
     WidgetKind::Label,
     {130, 104, 761},
     theme::kTitle,
     StringId::VixFanTitle},
    {Row::Text, Row::Root, WidgetKind::Label, {130, 132, 761}, theme::kSmall, StringId::VixFanHelp},
    {Row::Picture, Row::Root, WidgetKind::Picture, {281, 239, 1, 332}, kColumnRule},

    {Row::FanColumn, Row::Root, WidgetKind::Page, {133, 239, 128, 332}},
    {Row::OptimizeAll,
     Row::FanColumn,
     WidgetKind::PushButton,
     {0, 0, 128, 30},
     kSmallButton,
     StringId::OptimizeAll,
     {.onActivate = OnOptimizeAll}},
    {Row::Picture, Row::FanColumn, WidgetKind::Picture, {0, 37, 128, 1}, kColumnRule},
    {Row::FanList, Row::FanColumn, WidgetKind::VerticalList, {0, 45, 128, 287}, kFanList},

    {Row::SetSwitch,
     Row::Root,
     WidgetKind::ToggleSwitch,
     {634, 205, 188, 25},
     kSetSwitch,
     {},
     {.onValue = OnRecordSetSwitch}},
    {Row::Charts, Row::Root, WidgetKind::Page, {325, 244, 515, 266}},

    {Row::Panel, Row::Root, WidgetKind::Page, {285, 555, 739, 149}},
    {Row::Slider, Row::Panel, WidgetKind::Page, {4, 4, 700, 85}},
    {Row::Picture, Row::Slider, WidgetKind::Picture, {39, 17, 341, 15}, kTrack},
    ProfileRow<FanProfile::Standard>(0, StringId::StandardProfile),
    ProfileRow<FanProfile::Silent>(83, StringId::SilentProfile),
    ProfileRow<FanProfile::Turbo>(168, StringId::TurboProfile),
    ProfileRow<FanProfile::FullSpeed>(253, StringId::FullSpeedProfile),
    ProfileRow<FanProfile::Manual>(338, StringId::ManualProfile),
    {Row::FanOff,
     Row::Slider,
     WidgetKind::PictureButton,
     {476, 36, 18, 18},
     kFanOff,
     {},
     {.onActivate = OnFanOffToggle}},
    {Row::FanOffLabel,
     Row::Slider,
     WidgetKind::Label,
     {504, 36, 180, 18},
     kFanOffLabel,
     StringId::FanOff},
    {Row::ButtonBar, Row::Panel, WidgetKind::Page, {4, 85, 711, 64}},
    BarButtonRow(Row::Undo, 14, StringId::Undo, OnVixFanUndo),
    BarButtonRow(Row::Apply, 338, StringId::Apply, ApplyCurrentFan),
    BarButtonRow(Row::Exit, 476, StringId::VixFanExit, OnVixFanExit),
};

void AppendFan(size_t fan) {
  const StringId name = fan == kCpuFan ? StringId::CpuFan : StringId::ChassisFan;
  GUI_NODE& button = AppendChildNode(
      *Find(Row::FanList), {{}, {}, WidgetKind::PushButton, {0, 0, 128, 29}, kSmallButton, name});
  button.behaviour.onEvent = [fan](GUI_NODE&, WIDGET_EVENT& event) { OnFanButton(fan, event); };

  GUI_NODE& chart = AppendChildNode(
      *Find(Row::Charts),
      {{}, {}, WidgetKind::FanChart, {0, 0, 515, 266}, kChart, {}, {.onActivate = UpdateControls}});
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    AppendChildNode(chart, {Row::Point,
                            {},
                            WidgetKind::PushButton,
                            {0, 0, 21, 21},
                            kPoint,
                            {},
                            {.unfocusable = true}});
  }
}

}  // namespace

void OpenVixFanPage() {
  FreeNodeTree(gVixFanRoot);
  gVixFanRoot = BuildPage(kRows);
  gCurrentFan = kCpuFan;
  gDimmed = false;
  for (size_t fan = 0; fan < gBoardInfo.FanCount; ++fan) AppendFan(fan);
  ShowPage(gVixFanRoot);
  LoadAllCharts();
  // The arrow keys lead back to where the focus has been: to the fans, not to "Optimize All".
  FocusNode(Find(Row::FanList));
  FocusProfileButton();
}

void HandleHotKeyF6() {
  if (gCurrentPageNode == gAdvancedModeRoot || gCurrentPageNode == gBriskModeRoot) OpenVixFanPage();
}
