#include "pages/vixfan/fan_config.h"

#include <algorithm>

#include "pages/extension/edited_variables.h"
#include "pages/vixfan/fan_registers.h"
#include "pages/vixfan/fan_units.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/variables.h"

namespace {

constexpr uint32_t kHighestManualTemperature = 75;
constexpr uint32_t kManualPointGap = 5;
constexpr uint32_t kMinimumDuties[kFanSetCount] = {51, 153};
constexpr VIXFAN_CURVE kFullSpeedCurve = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// The pin that switches the chassis fan between pulse width and voltage.
constexpr uint64_t kFanModeRegister = 0xFEC30000;
constexpr uint64_t kFanModeOutputRegister = 0xFEC30008;
constexpr uint32_t kFanModePin = 1 << 3;

VIXFAN_FAN_RECORD gFanSets[kFanCount][kFanSetCount];
FanConfigDataProtocol gFansInForce;

size_t IndexOf(FanSet set) { return set == FanSet::B ? 1 : 0; }

// Null unless the variable holds the fan's settings.
FAN_SETTINGS* FindFanSettings(size_t fan) {
  const ByteSpan bytes = FindSetupVariable(kFanSettingsVariable, UVO_SETUP_VARIABLE_GUID);
  const size_t offset = fan * sizeof(FAN_SETTINGS);
  if (bytes.size() <= offset + offsetof(FAN_SETTINGS, fanOff)) return nullptr;
  return reinterpret_cast<FAN_SETTINGS*>(bytes.data() + offset);
}

uint8_t ReadTemperatureOffset() {
  auto* hardware = LocateProtocol<FanHardwareProtocol>();
  uint8_t revision = 0;
  uint8_t offset = 0;
  if (!hardware || IsError(hardware->GetRevision(hardware, &revision)) ||
      IsError(hardware->ReadRegister(hardware, hardware->kTemperatureOffsetRegister, &offset))) {
    return 0;
  }
  return offset;
}

FanSet ChooseSet(size_t fan, FanControlType type) {
  if (type == FanControlType::SetA) return FanSet::A;
  if (type == FanControlType::SetB) return FanSet::B;
  const auto found = ReadVariableAs<FAN_DETECTION>(kFanDetectionVariable, UVO_SETUP_VARIABLE_GUID);
  return found && found->fans[fan].voltageControlled == 1 ? FanSet::B : FanSet::A;
}

std::optional<uint32_t> ReadCalibratedDuty(size_t fan, FanSet set) {
  const auto flags =
      ReadVariableAs<FAN_CALIBRATION_FLAGS>(kFanCalibrationFlagVariable, UVO_SETUP_VARIABLE_GUID);
  const auto percentages = ReadVariableAs<FAN_CALIBRATION_DATA>(kFanCalibrationDataVariable,
                                                                ZELT_FAN_CALIBRATE_VARIABLE_GUID);
  const auto wanted = set == FanSet::B ? FanCalibration::SetB : FanCalibration::SetA;
  if (!flags || !percentages || (*flags)[fan] != wanted) return std::nullopt;
  return PercentToDuty((*percentages)[fan]);
}

FanProfile GetProfile(const FAN_SETTINGS& settings) {
  if (settings.controlType == FanControlType::Off) return FanProfile::FullSpeed;
  const FanProfile profile{settings.profile};
  return profile <= FanProfile::FullSpeed ? profile : FanProfile::Standard;
}

uint32_t Lower(uint32_t temperature, uint32_t by) {
  return temperature - std::min(by, temperature);
}

void FillPresetCurves(VIXFAN_FAN_RECORD& record, const FAN_PARAMETERS& parameters, size_t fan,
                      FanSet set) {
  const FAN_PARAMETERS::CURVE& given = parameters.standard[fan][IndexOf(set)];
  auto& [temperatures, duties] = record.standard;
  std::ranges::copy(given.temperatures, temperatures.begin());
  std::ranges::copy(given.duties, duties.begin());
  duties.back() = kFullFanDuty;
  if (fan == kCpuFan) {
    // The offset moves the points that the controller is given after the first.
    const uint8_t offset = ReadTemperatureOffset();
    temperatures[1] = Lower(temperatures[1], offset);
    if (set == FanSet::A) temperatures[2] = Lower(temperatures[2], offset);
  }

  record.turbo = record.silent = record.standard;
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    record.turbo.temperatures[i] =
        Lower(temperatures[i], parameters.turboDecrease[IndexOf(set)][i]);
    record.silent.temperatures[i] += parameters.silentIncrease[IndexOf(set)][i];
  }
  record.fullSpeed = kFullSpeedCurve;
}

void FillManualCurve(VIXFAN_FAN_RECORD& record, const FAN_SETTINGS& settings, size_t set) {
  record.manual = {
      {record.startTemperature, settings.lowerTemperature[set], settings.middleTemperature[set],
       settings.upperTemperature, kHighestManualTemperature},
      {record.minimumDuty, PercentToDuty(settings.lowerDuty[set]),
       PercentToDuty(settings.middleDuty[set]), PercentToDuty(settings.upperDuty), kFullFanDuty}};
  NormalizeManualTemperatures(record.manual.temperatures, record.startTemperature);
}

void BuildFanRecords(size_t fan, const FAN_SETTINGS& settings, const FAN_PARAMETERS& parameters) {
  const FanSet chosen = ChooseSet(fan, settings.controlType);
  for (const FanSet set : {FanSet::A, FanSet::B}) {
    VIXFAN_FAN_RECORD& record = gFanSets[fan][IndexOf(set)];
    record = {};
    record.fanItem = fan == kCpuFan ? kCpuFanItem : kChassisFanItem;
    record.profile = GetProfile(settings);
    record.controlForm = static_cast<uint32_t>(fan == kCpuFan ? FanSet::Automatic : set);
    record.canSwitchOff = fan == kChassisFan && set == FanSet::B;
    record.fanOff = record.canSwitchOff ? settings.fanOff : 0;
    record.minimumDuty = kMinimumDuties[IndexOf(set)];
    if (set == chosen)
      record.minimumDuty = ReadCalibratedDuty(fan, set).value_or(record.minimumDuty);
    FillPresetCurves(record, parameters, fan, set);
    FillManualCurve(record, settings, IndexOf(set));
  }
  gFansInForce.fans[fan] = gFanSets[fan][IndexOf(chosen)];
}

void StoreManualCurve(FAN_SETTINGS& settings, size_t set, const VIXFAN_CURVE& curve,
                      uint32_t minimumDuty) {
  settings.lowerTemperature[set] = curve.temperatures[1];
  settings.middleTemperature[set] = curve.temperatures[2];
  settings.upperTemperature = std::min(curve.temperatures[3], kHighestManualTemperature);
  settings.lowerDuty[set] = DutyToPercent(std::max(curve.duties[1], minimumDuty));
  settings.middleDuty[set] = DutyToPercent(curve.duties[2]);
  settings.upperDuty =
      curve.duties[3] < minimumDuty ? kFullPercent : DutyToPercent(curve.duties[3]);
}

void SwitchChassisFanMode(FanSet set) {
  const auto setPin = [](uint64_t address, bool on) {
    WriteMmio32(address, (ReadMmio32(address) & ~kFanModePin) | (on ? kFanModePin : 0));
  };
  if (set == FanSet::Automatic) return;
  setPin(kFanModeRegister, set == FanSet::B);
  if (set == FanSet::B) setPin(kFanModeOutputRegister, false);
}

}  // namespace

void InitVixFanConfig() {
  FAN_PARAMETERS parameters{};
  const ByteView stored = FindSetupVariable(kFanParametersVariable, UVO_SETUP_VARIABLE_GUID);
  if (CopyBytes(WritableBytesOf(parameters), stored) < sizeof(parameters)) return;
  if (!FindFanSettings(kFanCount - 1)) return;
  for (size_t fan = 0; fan < kFanCount; ++fan)
    BuildFanRecords(fan, *FindFanSettings(fan), parameters);
  InstallProtocol(&gFansInForce);
}

const VIXFAN_FAN_RECORD& GetFanRecord(size_t fan) { return gFansInForce.fans[fan]; }

void LoadFanRecordSet(size_t fan, FanSet set) {
  if (fan == kChassisFan) SwitchChassisFanMode(set);
  gFansInForce.fans[fan] = gFanSets[fan][IndexOf(set)];
}

void ApplyVixFanSettings(size_t fan, const FAN_CHOICE& choice) {
  FAN_SETTINGS* settings = FindFanSettings(fan);
  VIXFAN_FAN_RECORD& set = gFanSets[fan][IndexOf(choice.set)];
  VIXFAN_FAN_RECORD& inForce = gFansInForce.fans[fan];
  // Without the board's curves there is nothing but zeros to program.
  if (!settings || set.fanItem == 0) return;
  if (choice.set == FanSet::Automatic) set.controlForm = static_cast<uint32_t>(FanSet::A);
  inForce.profile = choice.profile;

  if (choice.profile == FanProfile::FullSpeed) {
    settings->controlType = FanControlType::Off;
  } else {
    settings->controlType = choice.set == FanSet::B ? FanControlType::SetB : FanControlType::SetA;
    settings->profile = static_cast<uint8_t>(choice.profile);
  }
  const bool fanOff = set.canSwitchOff && choice.fanOff;
  if (choice.profile == FanProfile::Manual) {
    set.manual = inForce.manual = choice.manual;
    StoreManualCurve(*settings, IndexOf(choice.set), choice.manual, inForce.minimumDuty);
    if (set.canSwitchOff) settings->fanOff = set.fanOff = inForce.fanOff = fanOff;
  }
  ProgramFanProfile(fan, set, choice.profile, fanOff);
}

void NormalizeManualTemperatures(std::array<uint32_t, kFanCurvePoints>& temperatures,
                                 uint32_t start) {
  temperatures[0] = start;
  for (uint32_t i = 1; i < kFanCurvePoints; ++i)
    temperatures[i] = std::max(temperatures[i], start + (i - 1) * kManualPointGap);
  temperatures[4] = std::min(temperatures[4], kHighestManualTemperature);
  temperatures[3] = std::min(temperatures[3], temperatures[4]);
  temperatures[2] = std::min(temperatures[2], temperatures[3] - kManualPointGap);
  temperatures[1] = std::min(temperatures[1], temperatures[2] - kManualPointGap);
}
