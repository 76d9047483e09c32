#include <gtest/gtest.h>

#include "engine/base/text.h"
#include "engine/model/setup_run.h"
#include "pages/extension/edited_variables.h"
#include "pages/hardware/board_info.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/services.h"
#include "tests/sim/fixture.h"

namespace {

constexpr uint64_t kConfigWindow = 0xF8000000;
uint64_t gReading;

class HardwareInfo : public sim::FirmwareTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(machine.StartBoard(), EFI_SUCCESS);
    *LocateProtocol<HardwareMonitorProtocol>() = {
        [](MonitorChannel) { return static_cast<int64_t>(gReading); },
        [](MonitorChannel) { return gReading; }, [](MonitorChannel) { return gReading; }};
  }

  static void SetBoardType(uint8_t type) {
    gReading = type;
    LocateProtocol<FanHardwareProtocol>()->ReadRegister = [](FanHardwareProtocol*, uint16_t,
                                                             uint8_t* value) {
      *value = gReading;
      return EFI_SUCCESS;
    };
  }

  void SetRegister(uint64_t offset, std::function<uint64_t()> read) {
    machine.hardware.Attach(sim::Space::Memory, kConfigWindow + offset, {std::move(read), {}});
  }
};

// A warning's colour shows as '!'.
std::string Plain(const std::u16string& text) {
  return (text.starts_with(kWarningColor) ? "!" : "") + sim::ToUtf8(StripColorEscapes(text));
}

TEST_F(HardwareInfo, ReadingsOutsideTheirRangeAreWarnings) {
  FindSetupVariable(u"VixFan", UVO_SETUP_VARIABLE_GUID)[4] = 2;
  FindSetupVariable(u"VixFan", UVO_SETUP_VARIABLE_GUID)[22] = 0;
  const std::tuple<InfoItem, uint64_t, const char*> cases[] = {
      {InfoItem::CoreVoltage, 1630, "1.630 V"},
      {InfoItem::CoreVoltage, 1631, "!1.631 V"},
      {InfoItem::Supply12V, 10799, "!10.799 V"},
      {InfoItem::Supply5V, 5005, "5.005 V"},
      {InfoItem::CpuTemperature, 849, "84°C"},
      {InfoItem::CpuTemperature, 850, "!85°C"},
      {InfoItem::CpuFan, 0, "N/A"},
      {InfoItem::CpuFan, 300, "!300 RPM"},
      {InfoItem::CpuFan, 301, "301 RPM"},
      {InfoItem::ChassisFan, 50, "50 RPM"},
      {InfoItem{20}, 1, ""},
  };
  for (const auto& [item, reading, text] : cases) {
    gReading = reading;
    EXPECT_EQ(Plain(GetPlatformInfoText(item)), text);
  }
  for (const auto& [ratio, text] :
       {std::pair{40000, "40x"}, {36050, "36.05x"}, {36125, "36.125x"}}) {
    LocateProtocol<SystemInfoDataProtocol>()->coreRatioThousandths = ratio;
    EXPECT_EQ(Plain(GetPlatformInfoText(InfoItem::CoreRatio)), text);
  }
}

TEST_F(HardwareInfo, ALongProcessorNameIsBrokenOnceAndBounded) {
  static const std::string name =
      "A processor with a name that is very long " + std::string(100, 'x');
  static const PROCESSOR_RECORD processor{.name = name.c_str()};
  LocateProtocol<BoardInfoProtocol>()->GetProcessor = [](BoardInfoProtocol*, size_t,
                                                         const PROCESSOR_RECORD** record) {
    *record = &processor;
    return EFI_SUCCESS;
  };
  GetPlatformInfoText(InfoItem::ProcessorName);
  EXPECT_EQ(Plain(GetPlatformInfoText(InfoItem::ProcessorName)),
            "A processor with a name that is very\nlong " + std::string(38, 'x'));
}

TEST_F(HardwareInfo, TimingsComeFromTheChannelThatIsPresent) {
  SetBoardType(2);
  SetRegister(0xBC, [this]() -> uint64_t {
    const uint64_t address =
        machine.hardware.WritesTo(sim::Space::Memory, kConfigWindow + 0xB8).back();
    return address == 0x150200 ? 0x28 : address == 0x150204 ? 0x2610 : 0;
  });
  EXPECT_EQ(IsDramInfoQuestion(2044), DramInfoKind::Timing);
  EXPECT_EQ(IsDramInfoQuestion(1969), DramInfoKind::Voltage);
  EXPECT_FALSE(IsDramInfoQuestion(2040));
  EXPECT_EQ(GetDramInfoText(2044, DramReading::ChannelA), u"   38");
  EXPECT_EQ(GetDramInfoText(2044, DramReading::ChannelB), u"");

  SetBoardType(1);
  SetRegister(0xC2040, [] { return 1; });
  SetRegister(0xC22A0, [] { return 0x00070005; });
  SetRegister(0xC209C, [] { return 49; });
  EXPECT_EQ(GetDramInfoText(2050, DramReading::ChannelB), u"    7");
  EXPECT_EQ(GetDramInfoText(2112, DramReading::ChannelA), u"") << "the index is never acknowledged";
  SetRegister(0xC2098, [] { return 1u << 31; });
  EXPECT_EQ(GetDramInfoText(2112, DramReading::ChannelA), u" 53.3");
}

TEST_F(HardwareInfo, DrivesAreListedOnAKnownProcessorOnly) {
  sim::Drive& disk = machine.AddDrive({sim::Bus::Sata, 1, "Big Disk"});
  WriteAt(disk.identifyData, 83 * 2, uint16_t{0x0400});
  WriteAt(disk.identifyData, 100 * 2, uint64_t{1'000'204'886'016 / 512});
  WriteAt(machine.AddDrive({sim::Bus::Sata, 2, "Optical"}).identifyData, 0, uint16_t{0x8000});
  machine.AddDrive({sim::Bus::Sata, 200});
  BuildStoragePortTable();
  EXPECT_EQ(Plain(GetStoragePortText(1)), "SATA6G_2: N/A");

  machine.hardware.cpuid[0x80000001] = {0x870F10, 2u << 28};
  BuildStoragePortTable();
  EXPECT_EQ(Plain(GetStoragePortText(1)), "SATA6G_2: Big Disk (1000.2GB)");
  EXPECT_EQ(Plain(GetStoragePortText(2)), "SATA6G_3: Optical ATAPI");
  EXPECT_EQ(Plain(GetStoragePortText(4)), "M.2: N/A");
}

TEST_F(HardwareInfo, ThePerformanceModeFollowsItsTwoSettings) {
  const ByteSpan overclocking =
      FindSetupVariable(VARSTORE_OCMR_SETTINGS_NAME, OCMR_SETTINGS_VARSTORE_GUID);
  SetBriskPerformanceMode(PerformanceMode::Normal);
  EXPECT_FALSE(gResetRequired);
  SetBriskPerformanceMode(PerformanceMode::Optimal);
  EXPECT_TRUE(gResetRequired);
  EXPECT_EQ(overclocking[OverclockingByte::kPerformanceBoost], 1);
  RefreshBriskPerformanceMode();
  EXPECT_EQ(GetBriskPerformanceMode(), PerformanceMode::Optimal);
  overclocking[OverclockingByte::kPowerSaving] = 1;
  RefreshBriskPerformanceMode();
  EXPECT_EQ(GetBriskPerformanceMode(), PerformanceMode::Customized);
}

// Byte 451 of `Setup`, and bytes 20 and 15 of the overclocking settings.
struct MODE_BYTES {
  uint8_t mode;
  uint8_t powerSaving;
  uint8_t boost;

  bool operator==(const MODE_BYTES&) const = default;
};

void PrintTo(const MODE_BYTES& bytes, std::ostream* out) {
  *out << "{" << +bytes.mode << ", " << +bytes.powerSaving << ", " << +bytes.boost << "}";
}

class PerformanceModeBytes : public HardwareInfo {
 protected:
  void SetUp() override {
    HardwareInfo::SetUp();
    setup = GetEditedSetup();
    overclocking = FindSetupVariable(VARSTORE_OCMR_SETTINGS_NAME, OCMR_SETTINGS_VARSTORE_GUID);
  }

  void Write(MODE_BYTES bytes) {
    setup[SetupByte::kPerformanceMode] = bytes.mode;
    overclocking[OverclockingByte::kPowerSaving] = bytes.powerSaving;
    overclocking[OverclockingByte::kPerformanceBoost] = bytes.boost;
  }
  MODE_BYTES Read() const {
    return {setup[SetupByte::kPerformanceMode], overclocking[OverclockingByte::kPowerSaving],
            overclocking[OverclockingByte::kPerformanceBoost]};
  }
  std::vector<uint8_t> Everything() const {
    std::vector<uint8_t> bytes(setup.begin(), setup.end());
    bytes.insert(bytes.end(), overclocking.begin(), overclocking.end());
    return bytes;
  }

  ByteSpan setup;
  ByteSpan overclocking;
};

// A mode is applied unless it is set and has its settings, also when byte 451 names it already:
// a store whose byte and settings disagree is mended by picking the mode.
TEST_F(PerformanceModeBytes, APickIsAppliedUnlessItIsSetWithItsSettings) {
  using enum PerformanceMode;
  const struct {
    MODE_BYTES before;
    PerformanceMode pick;
    MODE_BYTES after;  // nothing at all is written when these are `before`
  } picks[] = {
      {{0, 1, 0}, PowerSaving, {0, 1, 0}}, {{1, 0, 0}, Normal, {1, 0, 0}},
      {{2, 0, 1}, Optimal, {2, 0, 1}},     {{7, 1, 1}, Customized, {7, 1, 1}},
      {{3, 0, 0}, Customized, {3, 0, 0}},  {{0, 0, 0}, PowerSaving, {0, 1, 0}},
      {{2, 0, 0}, Optimal, {2, 0, 1}},     {{1, 1, 1}, Normal, {1, 0, 0}},
      {{1, 0, 0}, PowerSaving, {0, 1, 0}},
  };
  for (const auto& [before, pick, after] : picks) {
    SCOPED_TRACE(testing::PrintToString(before) + " picking " +
                 std::to_string(static_cast<int>(pick)));
    Write(before);
    const std::vector<uint8_t> earlier = Everything();
    gResetRequired = false;
    SetBriskPerformanceMode(pick);
    EXPECT_EQ(Read(), after);
    EXPECT_EQ(gResetRequired, after != before);
    if (after == before) {
      EXPECT_EQ(Everything(), earlier);
    }
  }
}

// Whatever byte 451 said before the defaults came, even a mode that does not exist.
TEST_F(PerformanceModeBytes, TheDefaultsSetTheModeThatTheirSettingsStandFor) {
  constexpr uint8_t kNoMode = 7;
  const MODE_BYTES loaded[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 1}};
  for (const MODE_BYTES& bytes : loaded) {
    Write({kNoMode, bytes.powerSaving, bytes.boost});
    TakeBriskPerformanceModeFromSettings();
    RefreshBriskPerformanceMode();
    EXPECT_EQ(Read(), bytes);
  }
}

}  // namespace
