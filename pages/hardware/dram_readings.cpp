#include "pages/hardware/dram_readings.h"

#include <algorithm>
#include <span>

#include "engine/base/format_text.h"
#include "pages/hardware/config_space.h"
#include "pages/hardware/processor.h"
#include "pages/hardware/sensors.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/hardware_info.h"

namespace {

// The DCT controller shows one channel at a time, and has further registers behind an index.
constexpr uint64_t kDctChannelSelect = ConfigSpace(0, 24, 1) + 0x10C;
constexpr uint32_t kDctChannelMask = 0x7;
constexpr uint64_t kDctRegisters = ConfigSpace(0, 24, 2);
constexpr uint64_t kDctChipSelects[] = {kDctRegisters + 0x40, kDctRegisters + 0x48};
constexpr uint64_t kDctIndex = kDctRegisters + 0x98;
constexpr uint64_t kDctData = kDctRegisters + 0x9C;
constexpr uint32_t kDctIndexDone = 1u << 31;
constexpr int kDctIndexPolls = 10000;

// The UMC controllers are system-management blocks behind the host's index and data pair.
constexpr uint64_t kManagementIndex = ConfigSpace(0, 0, 0) + 0xB8;
constexpr uint64_t kManagementData = ConfigSpace(0, 0, 0) + 0xBC;
constexpr uint32_t kUmcBlocks[] = {0x50000, 0x150000};
constexpr uint32_t kUmcClockRegister = 0x200;
constexpr uint32_t kUmcClockMask = 0x7F;

struct DRAM_TIMING_REGISTER {
  uint16_t promptId;
  uint32_t offset;
  uint32_t mask;
  uint8_t shift = 0;
  uint8_t channelBShift = 0;  // further, where one register holds both channels
  uint8_t bias = 0;
};

constexpr DRAM_TIMING_REGISTER kDctTimings[] = {
    {2038, 0x200, 0x1F, 0},    {2040, 0x200, 0x1F, 8},      {2042, 0x200, 0x1F, 16},
    {2044, 0x200, 0x3F, 24},   {2106, 0x94, 0x1, 20, 0, 1}, {2046, 0x204, 0x7F, 0},
    {2145, 0x204, 0xF, 24},    {2147, 0x204, 0xF, 8},       {2153, 0x204, 0xF, 12},
    {2048, 0x20C, 0xF, 8},     {2155, 0x20C, 0xF, 12},      {2143, 0x20C, 0x1F, 0},
    {2149, 0x22C, 0x1F, 0},    {2151, 0x204, 0x3F, 16},     {2050, 0x2A0, 0x7FF, 0, 16},
    {2165, 0x218, 0x3, 30},    {2167, 0x218, 0xF, 24},      {2169, 0x218, 0xF, 16},
    {2171, 0x218, 0xF, 8},     {2173, 0x218, 0xF, 0},       {2175, 0x21C, 0xF, 28},
    {2177, 0x21C, 0xF, 24},    {2179, 0x21C, 0x1F, 16},     {2181, 0x21C, 0x1F, 8},
    {2208, 0x214, 0xF, 16},    {2210, 0x214, 0xF, 8},       {2212, 0x214, 0xF, 0},
    {2214, 0x20C, 0x7FF, 20},  {2206, 0x94, 0x1, 15},       {2216, 0x208, 0x3FF, 20},
    {2218, 0x208, 0xFFFF, 0},  {2220, 0x220, 0x3F, 8},      {2222, 0x220, 0xF, 0},
    {2224, 0x224, 0xFF, 24},   {2226, 0x224, 0xF, 8},       {2228, 0x224, 0x1F, 0},
    {2230, 0x228, 0xFF, 0, 8}, {2234, 0x22C, 0xFF, 24},
};

constexpr DRAM_TIMING_REGISTER kUmcTimings[] = {
    {2038, 0x204, 0x3F, 0},   {2042, 0x208, 0x3F, 16},  {2044, 0x204, 0x7F, 8},
    {2183, 0x204, 0x3F, 16},  {2185, 0x204, 0x3F, 24},  {2153, 0x20C, 0x1F, 8},
    {2147, 0x20C, 0x1F, 0},   {2236, 0x208, 0xFF, 0},   {2238, 0x20C, 0x1F, 0},
    {2240, 0x20C, 0x1F, 8},   {2242, 0x210, 0x7F, 0},   {2244, 0x214, 0x1F, 8},
    {2246, 0x214, 0x7F, 16},  {2248, 0x218, 0x7F, 0},   {2250, 0x21C, 0xFFF, 20},
    {2252, 0x220, 0xF, 24},   {2254, 0x224, 0xF, 24},   {2256, 0x260, 0x7FF, 0},
    {2258, 0x260, 0x7FF, 11}, {2260, 0x260, 0x3FF, 22}, {2262, 0x214, 0x3F, 0},
    {2264, 0x20C, 0x1F, 24},  {2266, 0x228, 0x1F, 8},   {2268, 0x228, 0xF, 0},
    {2270, 0x224, 0xF, 16},   {2272, 0x224, 0xF, 8},    {2274, 0x224, 0xF, 0},
    {2276, 0x220, 0xF, 16},   {2278, 0x220, 0xF, 8},    {2280, 0x220, 0xF, 0},
    {2282, 0x254, 0x1F, 24},
};

struct RESISTANCE {
  uint8_t code;
  std::u16string_view ohms;
};

constexpr RESISTANCE kDriveStrengths[] = {
    {1, u"  120"}, {3, u"   60"}, {7, u"   40"}, {15, u"   30"}, {31, u"   24"}, {63, u"   20"},
};

constexpr RESISTANCE kTerminations[] = {
    {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},  {13, u"   96"},
    {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},  {52, u"   48"},
    {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"}, {117, u"   32"},
    {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};

constexpr struct {
  uint16_t promptId;
  uint32_t index;
  uint32_t mask;
  std::span<const RESISTANCE> values;
} kDctResistances[] = {
    {2108, 0x3041, 0x3F, kDriveStrengths}, {2109, 0x209041, 0x3F, kDriveStrengths},
    {2110, 0x4041, 0x3F, kDriveStrengths}, {2111, 0x102041, 0x3F, kDriveStrengths},
    {2112, 0x10041, 0x7F, kTerminations},  {2113, 0x18041, 0x7F, kTerminations},
    {2114, 0x1B04D, 0xF, kTerminations},
};

constexpr struct VOLTAGE_READING_ENTRY {
  uint16_t promptId;
  EFI_GUID protocol;
} kVoltages[] = {
    {1862, kCoreVoltageGuid},
    {1888, kSocVoltageGuid},
    {1969, ZELT_SYSTEM_INFO_READ_PROTOCOL_GUID},
    {1972, kChipsetVoltageGuid},
    {1975, kChipsetIoVoltageGuid},
    {1978, kPllVoltageGuid},
    {1982, kMemoryTerminationVoltageGuid},
    {1990, kMemoryPumpVoltageGuid},
    {1992, kStandbyVoltageGuid},
};

template <typename Row, size_t count>
const Row* FindRow(const Row (&table)[count], uint16_t promptId) {
  const Row* row = std::ranges::find(table, promptId, &Row::promptId);
  return row == std::end(table) ? nullptr : row;
}

std::u16string TimingText(const DRAM_TIMING_REGISTER& timing, uint32_t value, uint32_t channel) {
  return FormatText(
      u"%5d",
      (value >> (timing.shift + channel * timing.channelBShift) & timing.mask) + timing.bias);
}

std::u16string ReadDctTerminationText(uint16_t promptId) {
  const auto* resistance = FindRow(kDctResistances, promptId);
  if (!resistance) return {};
  WriteMmio32(kDctIndex, resistance->index);
  for (int poll = 0; (ReadMmio32(kDctIndex) & kDctIndexDone) == 0; ++poll) {
    if (poll == kDctIndexPolls) return {};
  }
  const auto known = std::ranges::find(resistance->values, ReadMmio32(kDctData) & resistance->mask,
                                       &RESISTANCE::code);
  return std::u16string(known == resistance->values.end() ? u"    0" : known->ohms);
}

std::u16string ReadDctText(uint16_t promptId, uint32_t channel) {
  WriteMmio32(kDctChannelSelect, (ReadMmio32(kDctChannelSelect) & ~kDctChannelMask) | channel);
  if (std::ranges::none_of(kDctChipSelects, ReadMmio32)) return {};
  const auto* timing = FindRow(kDctTimings, promptId);
  if (!timing) return ReadDctTerminationText(promptId);
  return TimingText(*timing, ReadMmio32(kDctRegisters + timing->offset), channel);
}

uint32_t ReadManagementRegister(uint32_t address) {
  WriteMmio32(kManagementIndex, address);
  return ReadMmio32(kManagementData);
}

std::u16string ReadUmcText(uint16_t promptId, uint32_t block) {
  const auto* timing = FindRow(kUmcTimings, promptId);
  if (!timing || (ReadManagementRegister(block + kUmcClockRegister) & kUmcClockMask) == 0)
    return {};
  return TimingText(*timing, ReadManagementRegister(block + timing->offset), 0);
}

std::u16string ReadChannelText(uint16_t promptId, uint32_t channel) {
  switch (GetMemoryController()) {
    case MemoryController::Dct: return ReadDctText(promptId, channel);
    case MemoryController::Umc: return ReadUmcText(promptId, kUmcBlocks[channel]);
    case MemoryController::UmcSwapped: return ReadUmcText(promptId, kUmcBlocks[1 - channel]);
    default: return {};
  }
}

std::u16string ReadVoltageText(uint16_t promptId) {
  const auto* voltage = FindRow(kVoltages, promptId);
  const uint64_t millivolts = voltage ? ReadMillivolts(voltage->protocol) : 0;
  return FormatText(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

}  // namespace

std::optional<DramInfoKind> IsDramInfoQuestion(uint16_t promptId) {
  if (FindRow(kVoltages, promptId)) return DramInfoKind::Voltage;
  const MemoryController controller = GetMemoryController();
  const bool timing =
      controller == MemoryController::Dct
          ? FindRow(kDctTimings, promptId) || FindRow(kDctResistances, promptId)
          : controller != MemoryController::Unknown && FindRow(kUmcTimings, promptId);
  return timing ? std::optional(DramInfoKind::Timing) : std::nullopt;
}

std::u16string GetDramInfoText(uint16_t promptId, DramReading reading) {
  switch (reading) {
    case DramReading::ChannelA: return ReadChannelText(promptId, 0);
    case DramReading::ChannelB: return ReadChannelText(promptId, 1);
    case DramReading::Zero: return FormatText(u"%3d", 0);
    case DramReading::Voltage: return ReadVoltageText(promptId);
    default: return {};
  }
}
