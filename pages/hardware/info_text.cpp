#include "pages/hardware/info_text.h"

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "pages/extension/edited_variables.h"
#include "pages/hardware/sensors.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

constexpr size_t kLongestText = 80;
constexpr std::u16string_view kDimmLabels[] = {u"DIMM_A1", u"DIMM_B1"};

// The readings that need no warning.
struct SAFE_RANGE {
  int64_t lowest;
  int64_t highest;
};
constexpr SAFE_RANGE kCoreMillivolts{0, 1630};
constexpr SAFE_RANGE kMemoryMillivolts{0, 2000};
constexpr SAFE_RANGE k3V3Millivolts{2970, 3630};
constexpr SAFE_RANGE k5VMillivolts{4500, 5500};
constexpr SAFE_RANGE k12VMillivolts{10800, 13200};
constexpr SAFE_RANGE kCpuCelsius{INT64_MIN, 84};
constexpr SAFE_RANGE kBoardCelsius{INT64_MIN, 59};

// Offsets in `VixFan` of the settings for the lowest good speed; 0 is "no limit", and each step
// above it is worth 100 RPM more.
constexpr size_t kCpuFanLimitByte = 4;
constexpr size_t kChassisFanLimitByte = 22;
constexpr int64_t kRpmPerLimitStep = 100;

std::u16string_view WarningFor(int64_t value, SAFE_RANGE safe) {
  return value < safe.lowest || value > safe.highest ? kWarningColor : u"";
}

std::u16string VoltageText(int64_t millivolts, SAFE_RANGE safe) {
  return FormatText(u"%s%d.%03d V", WarningFor(millivolts, safe), millivolts / 1000,
                    millivolts % 1000);
}

std::u16string TemperatureText(int64_t celsius, SAFE_RANGE safe) {
  return FormatText(u"%s%d°C", WarningFor(celsius, safe), celsius);
}

std::u16string RatioText(int64_t thousandths) {
  std::u16string text = FormatText(u"%d.%03d", thousandths / 1000, thousandths % 1000);
  text.erase(text.find_last_not_of(u'0') + 1);
  if (text.back() == u'.') text.pop_back();
  return text + u'x';
}

std::u16string FanText(Sensor fan, uint8_t limitSetting, uint64_t* speedOut) {
  const int64_t speed = ReadPlatformSensor(fan);
  if (speedOut) *speedOut = speed;
  if (speed == 0) return FormatText(u"%sN/A", kLabelColor);
  const int64_t limit = limitSetting == 0 ? 0 : (limitSetting + 1) * kRpmPerLimitStep;
  return FormatText(u"%s%d RPM", speed <= limit ? kWarningColor : u"", speed);
}

// A long name is broken into two lines at a blank.
std::u16string ProcessorText() {
  constexpr size_t kLineLength = 38;
  auto* board = LocateProtocol<BoardInfoProtocol>();
  const PROCESSOR_RECORD* processor = nullptr;
  if (!board || IsError(board->GetProcessor(board, 0, &processor)) || !processor ||
      !processor->name)
    return u" ";
  std::u16string name = AsciiToWide(processor->name).substr(0, kLongestText);
  const size_t blank = name.rfind(u' ', kLineLength - 1);
  if (name.size() >= kLineLength && blank != name.npos) name[blank] = u'\n';
  return name;
}

}  // namespace

std::u16string GetPlatformInfoText(InfoItem item, uint64_t* fanSpeed) {
  const ByteView fans = FindSetupVariable(u"VixFan", UVO_SETUP_VARIABLE_GUID);
  if (fans.empty() || GetEditedSetup().empty()) return {};
  const auto cpuFanLimit = ReadAt<uint8_t>(fans, kCpuFanLimitByte);
  const auto read = ReadPlatformSensor;

  switch (item) {
    using enum InfoItem;
    case BoardAndVersion:
      return FormatText(u"%a    BIOS Ver. %a%a", kBoardName, kFirmwareMajorVersion,
                        kFirmwareMinorVersion);
    case ProcessorName: return ProcessorText();
    case ProcessorClock: return FormatText(u"%d MHz", read(Sensor::ProcessorClock));
    case ReferenceClock: {
      const int64_t tenths = read(Sensor::ReferenceClock);
      return FormatText(u"%d.%d MHz", tenths / 10, tenths % 10);
    }
    case CoreRatio: return RatioText(read(Sensor::CoreRatio));
    case CoreVoltage: return VoltageText(read(Sensor::CoreVoltage), kCoreMillivolts);
    case CpuTemperature: return TemperatureText(read(Sensor::CpuTemperature), kCpuCelsius);
    case BoardTemperature: return TemperatureText(read(Sensor::BoardTemperature), kBoardCelsius);
    case MemorySummary:
      return FormatText(u"%d MB (DDR4 %dMHz)", read(Sensor::MemorySize), read(Sensor::MemoryClock));
    case MemoryClock: return FormatText(u"%d MHz", read(Sensor::MemoryClock));
    case MemoryVoltage: return VoltageText(read(Sensor::MemoryVoltage), kMemoryMillivolts);
    case SecondMemoryVoltage: return VoltageText(0, kMemoryMillivolts);
    case MemorySize: return FormatText(u"%d MB", read(Sensor::MemorySize));
    case Supply3V3: return VoltageText(read(Sensor::Supply3V3), k3V3Millivolts);
    case Supply5V: return VoltageText(read(Sensor::Supply5V), k5VMillivolts);
    case Supply12V: return VoltageText(read(Sensor::Supply12V), k12VMillivolts);
    case CpuFan: return FanText(Sensor::CpuFan, cpuFanLimit, fanSpeed);
    case ChassisFan:
      return FanText(Sensor::ChassisFan, ReadAt<uint8_t>(fans, kChassisFanLimitByte), fanSpeed);
    case SpareFan: return FanText(Sensor::SpareFan, cpuFanLimit, fanSpeed);
  }
  return {};
}

std::u16string GetDimmInfoText(size_t slot) {
  if (slot >= std::size(kDimmLabels)) return {};
  const auto* dimms = LocateProtocol<DimmInfoProtocol>();
  DIMM_RECORD dimm{};
  if (!dimms || IsError(dimms->GetDimm(slot, &dimm)))
    return LabelledText(kDimmLabels[slot], u"N/A");
  const std::u16string module = FormatText(u"%s %dMB %dMHz", ReadUtf16Field(BytesOf(dimm.module)),
                                           dimm.sizeMb, dimm.speedMhz);
  return LabelledText(kDimmLabels[slot], module).substr(0, kLongestText);
}

std::u16string LabelledText(std::u16string_view label, std::u16string_view value) {
  return FormatText(u"%s%s: %s%s", kLabelColor, label, kValueColor, value);
}
