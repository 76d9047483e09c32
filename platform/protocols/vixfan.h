// VixFan as the board sees it: the records that setup publishes, the variables behind them and the
// fan controller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

enum class FanProfile : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };

// Every fan has two sets of curves: A for control by pulse width, B for control by voltage.
enum class FanSet : uint32_t { A, B, Automatic };

inline constexpr size_t kFanCount = 2;
inline constexpr size_t kFanSetCount = 2;
inline constexpr size_t kFanCurvePoints = 5;
inline constexpr uint32_t kFullFanDuty = 255;

inline constexpr uint32_t kCpuFanItem = 14;
inline constexpr uint32_t kChassisFanItem = 15;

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

// The records in force: the processor's fan, then the chassis fan.
struct FanConfigDataProtocol {
  static constexpr EFI_GUID kGuid = "5F0C7A92-E4B1-4D38-96A7-2B8D13C5E704"_guid;

  std::array<VIXFAN_FAN_RECORD, kFanCount> fans;
};
static_assert(sizeof(FanConfigDataProtocol) == 448);

// Installed without an interface to have the board calibrate its fans.
inline constexpr EFI_GUID ZELT_FAN_REFRESH_SIGNAL_GUID =
    "C83E15D6-7A49-4B02-8FD1-946E0A7B32C5"_guid;

// The four variables below have the GUID of `Setup`.
inline constexpr char16_t kFanSettingsVariable[] = u"VixFan";
inline constexpr char16_t kFanParametersVariable[] = u"VixFanConfig";
inline constexpr char16_t kFanDetectionVariable[] = u"SetupHWMFeatures";
inline constexpr char16_t kFanCalibrationFlagVariable[] = u"FanCalibrateFlag";

enum class FanControlType : uint8_t { Off, Detect, SetB, SetA };

// One fan's part of `VixFan`. The pairs are indexed by FanSet, and duties are percentages.
struct FAN_SETTINGS {
  FanControlType controlType;  // Off means full speed
  uint8_t profile;
  uint8_t reserved[2];
  uint8_t speedLowerLimit;
  uint8_t upperTemperature;
  uint8_t upperDuty;
  uint8_t middleTemperature[kFanSetCount];
  uint8_t middleDuty[kFanSetCount];
  uint8_t lowerTemperature[kFanSetCount];
  uint8_t lowerDuty[kFanSetCount];
  uint8_t fanOff;
  uint8_t reserved16[2];
};
static_assert(offsetof(FAN_SETTINGS, fanOff) == 15 && sizeof(FAN_SETTINGS) == 18);

// `VixFanConfig`: the board's preset curves.
struct FAN_PARAMETERS {
  using Temperatures = std::array<uint8_t, kFanCurvePoints>;
  struct CURVE {
    Temperatures temperatures;
    std::array<uint8_t, kFanCurvePoints - 1> duties;  // the last point is at full duty
  };

  CURVE standard[kFanCount][kFanSetCount];
  Temperatures turboDecrease[kFanSetCount];
  Temperatures silentIncrease[kFanSetCount];
};
static_assert(offsetof(FAN_PARAMETERS, turboDecrease) == 36 && sizeof(FAN_PARAMETERS) == 56);

// `SetupHWMFeatures`.
struct FAN_DETECTION {
  struct {
    uint8_t voltageControlled;  // when 1
    uint8_t reserved;
  } fans[kFanCount];
  uint8_t reserved[3];
};
static_assert(sizeof(FAN_DETECTION) == 7);

// `FanCalibrateFlag` says for which set each fan was calibrated, and `FanCalibrateData` holds the
// lowest duty at which it turned, in percent.
enum class FanCalibration : uint32_t { None, SetB, SetA };
using FAN_CALIBRATION_FLAGS = std::array<FanCalibration, kFanCount>;
using FAN_CALIBRATION_DATA = std::array<uint8_t, kFanCount>;
inline constexpr char16_t kFanCalibrationDataVariable[] = u"FanCalibrateData";
inline constexpr EFI_GUID ZELT_FAN_CALIBRATE_VARIABLE_GUID =
    "A1D6F408-3C27-4E95-B06A-7E59C2D8413F"_guid;

struct FanControlProtocol {
  static constexpr EFI_GUID kGuid = "37B9E2C1-08FD-4A64-A5C3-D1F6482E9B70"_guid;

  void* reserved[4];
  EFI_STATUS (*Read)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS (*Write)(uint8_t bank, uint8_t index, uint8_t value);
};
static_assert(offsetof(FanControlProtocol, Read) == 32);

struct FAN_REGISTER {
  uint8_t bank;
  uint8_t index;
};

// The registers of one fan. A slope is in eighths of a duty unit per degree.
struct FAN_REGISTERS {
  static constexpr uint8_t kAutomatic = 0x80;
  static constexpr uint8_t kSlopeMask = 0x7F;
  static constexpr uint8_t kSlopeUnit = 8;
  static constexpr uint8_t kSlopeChangeBias = 0x80;
  static constexpr uint8_t kStrobeBit = 0x80;
  static constexpr FAN_REGISTER kUpdate = {0, 10};

  FAN_REGISTER control;  // kAutomatic, or the temperature below which the fan stands still
  FAN_REGISTER startTemperature;
  FAN_REGISTER fullSpeedTemperature;
  FAN_REGISTER startDuty;
  FAN_REGISTER slope;
  FAN_REGISTER hysteresis;
  FAN_REGISTER breakTemperature;
  FAN_REGISTER slopeChange;  // from the break on, biased; 0 for none
  FAN_REGISTER breakHysteresis;
  FAN_REGISTER secondSlopeChange;
  FAN_REGISTER thirdSlopeChange;
  FAN_REGISTER curveWritten;
};

constexpr FAN_REGISTERS GetFanRegisters(size_t fan) {
  const auto first = [&](size_t index) { return FAN_REGISTER{0, uint8_t(index + fan * 8)}; };
  const auto second = [&](size_t index) { return FAN_REGISTER{2, uint8_t(index + fan * 16)}; };
  return {first(0x60),  first(0x61),  first(0x62),  first(0x63),
          first(0x64),  first(0x65),  second(0x10), second(0x11),
          second(0x13), second(0x15), second(0x19), {0, uint8_t(21 + fan)}};
}
