#include "pages/extension/edited_variables.h"
#include "pages/hardware/sensors.h"
#include "pages/vixfan/fan_config.h"
#include "pages/vixfan/fan_units.h"
#include "platform/hw/hardware.h"
#include "tests/pages/brisk_test.h"

namespace {

using namespace sim::key;
using Five = std::array<uint32_t, kFanCurvePoints>;
using Bytes = sim::Bytes;

Bytes Registers(uint8_t bank, std::initializer_list<uint8_t> indices) {
  Bytes values;
  for (const uint8_t index : indices)
    LocateProtocol<FanControlProtocol>()->Read(bank, index, &values.emplace_back());
  return values;
}

ByteSpan Settings() { return FindSetupVariable(u"VixFan", UVO_SETUP_VARIABLE_GUID); }

TEST(FanUnits, RoundToNearestBothWays) {
  constexpr PLOT_AREA kPlot = {495, 246};
  const VIXFAN_CURVE points = CurveToChart({{0, 50, 100}, {0, 128, 255}}, kPlot);
  EXPECT_EQ(points, (VIXFAN_CURVE{{0, 248, 495}, {246, 123, 0, 246, 246}}));
  EXPECT_EQ(ChartToCurve({{247, 248}, {}}, kPlot).temperatures, (Five{50, 50}));
  for (auto [given, normal] : {std::pair<Five, Five>{{0, 0, 0, 0, 90}, {0, 0, 5, 10, 75}},
                               {{9, 200, 200, 200, 75}, {0, 65, 70, 75, 75}}}) {
    NormalizeManualTemperatures(given, 0);
    EXPECT_EQ(given, normal);
  }
}

class FanConfig : public sim::FirmwareTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(machine.StartBoard(), EFI_SUCCESS);
    InitVixFanConfig();
  }

  static void ApplyManual(size_t fan, FanSet set, Five temperatures, Five duties,
                          bool fanOff = false) {
    ApplyVixFanSettings(fan, {FanProfile::Manual, {temperatures, duties}, set, fanOff});
  }
};

TEST_F(FanConfig, TheVariablesChooseTheSetTheProfileAndTheMinimumDuty) {
  const auto& fans = LocateProtocol<FanConfigDataProtocol>()->fans;
  EXPECT_EQ(std::tuple(fans[0].fanItem, fans[0].controlForm, fans[0].minimumDuty),
            std::tuple(14, 2, 51));
  EXPECT_EQ(fans[1].turbo.temperatures[1] + 15, fans[1].standard.temperatures[1]);
  EXPECT_EQ(fans[1].silent.temperatures[1] - 10, fans[1].standard.temperatures[1]);

  machine.variables.Set(u"SetupHWMFeatures", UVO_SETUP_VARIABLE_GUID, {0, 0, 1, 0, 0, 0, 0});
  machine.variables.Set(u"FanCalibrateFlag", UVO_SETUP_VARIABLE_GUID, sim::Pack(1u, 1u));
  machine.variables.Set(u"FanCalibrateData", ZELT_FAN_CALIBRATE_VARIABLE_GUID, {30, 40});
  Settings()[1] = 200;
  Settings()[18] = 0;
  InitVixFanConfig();
  EXPECT_EQ(std::tuple(fans[0].profile, fans[0].minimumDuty), std::tuple(FanProfile::Standard, 51));
  EXPECT_EQ(std::tuple(fans[1].profile, fans[1].canSwitchOff, fans[1].minimumDuty),
            std::tuple(FanProfile::FullSpeed, 1, 102));
}

TEST_F(FanConfig, ManualCurvesBecomeSlopesAndSettings) {
  ApplyManual(kChassisFan, FanSet::A, {0, 40, 60, 70, 75}, {51, 61, 161, 255, 255});
  EXPECT_EQ(Registers(0, {0x68, 0x69, 0x6A, 0x6B, 0x6C, 22, 10}),
            (Bytes{0x80, 40, 70, 61, 40, 0x80, 0}));
  EXPECT_EQ(Registers(2, {0x20, 0x21}), (Bytes{60, 0x80 + 75 - 40}));
  const ByteSpan stored = Settings();
  EXPECT_EQ((Bytes{stored[18], stored[19], stored[29], stored[31], stored[25], stored[27]}),
            (Bytes{3, 3, 40, 24, 60, 63}));

  // One that flattens out is a single line; its ends are kept within what may be stored.
  ApplyManual(kCpuFan, FanSet::Automatic, {0, 40, 45, 80, 75}, {51, 10, 40, 45, 255});
  EXPECT_EQ(Registers(0, {0x64}), Bytes{7});
  EXPECT_EQ(Registers(2, {0x11}), Bytes{0x80});
  EXPECT_EQ((Bytes{stored[0], stored[5], stored[6], stored[13]}), (Bytes{3, 75, 100, 20}));

  ApplyManual(kChassisFan, FanSet::B, {0, 60, 65, 70, 75}, {153, 153, 200, 255, 255}, true);
  EXPECT_EQ(Registers(0, {0x68}), Bytes{60});
  EXPECT_EQ(stored[33], 1);
  EXPECT_EQ(ReadPlatformSensor(Sensor::ChassisFan), 0);
}

TEST_F(FanConfig, PresetsHaveABendOnlyInSetA) {
  ApplyVixFanSettings(kCpuFan, {FanProfile::Standard, {}, FanSet::Automatic, false});
  EXPECT_EQ(Registers(0, {0x61, 0x62, 0x63, 0x64}), (Bytes{30, 72, 64, 24}));
  EXPECT_EQ(Registers(2, {0x10, 0x11}), (Bytes{55, 0x80 + 54 - 24}));
  ApplyVixFanSettings(kChassisFan, {FanProfile::Standard, {}, FanSet::B, false});
  EXPECT_EQ(Registers(0, {0x69, 0x6A, 0x6B, 0x6C}), (Bytes{35, 70, 153, 23}));
  EXPECT_EQ(Registers(2, {0x21}), Bytes{0});
}

class VixFanPage : public BriskTest {
 protected:
  void SetUp() override {
    Start();
    machine.Press(F6);
  }

  static bool IsEnabled(StringId text) {
    return FindNodeIf(gCurrentPageNode, [text](const GUI_NODE& node) {
             return node.stringId == text;
           })->state == WidgetState::Normal;
  }

  // From and to degrees and percent.
  void DragPoint(int fromX, int fromY, int toX, int toY) {
    const auto x = [](int degrees) { return 335 + (degrees * 495 + 50) / 100; };
    const auto y = [](int percent) { return 254 + ((100 - percent) * 246 + 50) / 100; };
    machine.Drag(x(fromX), y(fromY), x(toX), y(toY));
  }
};

TEST_F(VixFanPage, FullSpeedByKeyboardActsAtOnceAndIsSaved) {
  Photograph();
  EXPECT_FALSE(Shows("PWM"));
  machine.Press({Up, Down});
  Photograph("dimmed");
  machine.Press(Enter);
  MoveFocusTo("Full Speed", Right);
  machine.Press(Enter);
  EXPECT_EQ(Registers(0, {0x68, 0x6B, 22}), (Bytes{0x80, 255, 0}));
  EXPECT_GT(ReadPlatformSensor(Sensor::ChassisFan), 1750);
  EXPECT_FALSE(IsEnabled(StringId::Undo));
  machine.Press(Esc);
  SaveAndReset();
  EXPECT_EQ(Stored(u"VixFan").at(18), 0);
}

TEST_F(VixFanPage, DraggedPointsWaitForApply) {
  Click("CHA1 FAN");
  Click("Manual");
  DragPoint(50, 50, 55, 70);
  EXPECT_TRUE(IsEnabled(StringId::Apply));
  Click("Undo");
  EXPECT_FALSE(IsEnabled(StringId::Apply));

  DragPoint(50, 50, 60, 63);
  DragPoint(30, 25, 40, 24);
  Photograph();
  EXPECT_EQ(Settings()[25], 50);
  Click("Apply");
  EXPECT_EQ(Registers(0, {0x69, 0x6B, 0x6C}), (Bytes{40, 61, 40}));
  EXPECT_FALSE(IsEnabled(StringId::Undo));
}

TEST_F(VixFanPage, OnlySetBCanStopTheChassisFan) {
  Click("CHA1 FAN");
  EXPECT_FALSE(Shows("Fan off"));
  Click("DC");
  EXPECT_EQ(Settings()[18], 2);
  EXPECT_EQ(ReadMmio32(0xFEC30000) & 8, 8u);
  EXPECT_FALSE(IsEnabled(StringId::FanOff));

  Click("Manual");
  machine.Click(774, 604);
  Photograph();
  EXPECT_EQ(Settings()[33], 0);
  Click("Apply");
  EXPECT_EQ(Settings()[33], 1);
  EXPECT_EQ(Registers(0, {0x68}), Bytes{30});
  Click("PWM");
  EXPECT_EQ(Registers(0, {0x68}), Bytes{0x80});
}

TEST_F(VixFanPage, OptimizeAllTakesUpTheCalibration) {
  Click("Optimize All");
  EXPECT_EQ(GetFanRecord(kCpuFan).minimumDuty, PercentToDuty(22));
  EXPECT_EQ(Registers(0, {0x60}), Bytes{0});
}

}  // namespace
