// The fan records that setup publishes for the board's fan driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum class FanProfile : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };

inline constexpr size_t kFanCurvePoints = 5;

// Degrees Celsius (ascending) and controller units (0-255). A copy handed to a chart holds pixels
// instead: x in the temperatures, y in the duties.
struct VIXFAN_CURVE {
  std::array<uint32_t, kFanCurvePoints> temperatures;
  std::array<uint32_t, kFanCurvePoints> duties;

  bool operator==(const VIXFAN_CURVE&) const = default;
};
static_assert(sizeof(VIXFAN_CURVE) == 40);

struct VIXFAN_FAN_RECORD {
  uint32_t fanItem;
  FanProfile profile;
  uint32_t controlForm;
  uint8_t canSwitchOff;
  uint8_t fanOff;
  uint16_t reserved;
  VIXFAN_CURVE standard;
  VIXFAN_CURVE turbo;
  VIXFAN_CURVE silent;
  VIXFAN_CURVE fullSpeed;
  VIXFAN_CURVE manual;
  uint32_t startTemperature;
  uint32_t minimumDuty;
};
static_assert(offsetof(VIXFAN_FAN_RECORD, fanOff) == 13);
static_assert(offsetof(VIXFAN_FAN_RECORD, standard) == 16);
static_assert(offsetof(VIXFAN_FAN_RECORD, turbo) == 56);
static_assert(offsetof(VIXFAN_FAN_RECORD, silent) == 96);
static_assert(offsetof(VIXFAN_FAN_RECORD, fullSpeed) == 136);
static_assert(offsetof(VIXFAN_FAN_RECORD, manual) == 176);
static_assert(sizeof(VIXFAN_FAN_RECORD) == 224);

// Null for a value that names no profile.
constexpr const VIXFAN_CURVE* FindProfileCurve(const VIXFAN_FAN_RECORD& record,
                                               FanProfile profile) {
  switch (profile) {
    case FanProfile::Standard: return &record.standard;
    case FanProfile::Silent: return &record.silent;
    case FanProfile::Turbo: return &record.turbo;
    case FanProfile::Manual: return &record.manual;
    case FanProfile::FullSpeed: return &record.fullSpeed;
  }
  return nullptr;
}
