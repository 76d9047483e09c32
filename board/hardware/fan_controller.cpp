/*
 * Keeps a fan controller's registers in memory and works out how fast its two fans would turn.
 * Other drivers reach the registers through the installed protocol, and GetFanSpeed turns them
 * into a duty and then a speed. A fan obeys its registers once its control register has been
 * written, and until then the record that setup publishes. Calibration is separate: a signal
 * protocol triggers it, and it stores fixed results in variables.
 */
#include "board/hardware/fan_controller.h"

#include <algorithm>

#include "board/debug_log.h"
#include "platform/protocols/setup_variables.h"
#include "platform/protocols/vixfan.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr size_t kBankCount = 3;
constexpr uint32_t kPowerOnDuty = 128;
constexpr uint32_t kTopSpeeds[kFanCount] = {2600, 1800};
// Stored as the result of a calibration. Nothing is measured, and the curves below do not use it.
constexpr FAN_CALIBRATION_DATA kLowestDutyPercent = {22, 24};

// A one-byte index reaches all 256 registers of a bank, so only the bank needs a check.
uint8_t gRegisters[kBankCount][256];
bool gProgrammed[kFanCount];

uint8_t Get(FAN_REGISTER which) { return gRegisters[which.bank][which.index]; }

EFI_STATUS ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
  *value = Get({bank, index});
  return EFI_SUCCESS;
}

EFI_STATUS WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
  Log("fans: bank %u register 0x%02X = 0x%02X", bank, index, value);
  gRegisters[bank][index] = value;
  // Any value written to the control register counts, and nothing clears the flag again.
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    const FAN_REGISTER control = GetFanRegisters(fan).control;
    gProgrammed[fan] |= bank == control.bank && index == control.index;
  }
  return EFI_SUCCESS;
}

FanControlProtocol gControl{.reserved = {}, .Read = ReadRegister, .Write = WriteRegister};

uint32_t GetProgrammedDuty(const FAN_REGISTERS& fan, int32_t temperature) {
  // Outside automatic mode the control register holds the temperature below which the fan stands
  // still.
  if (Get(fan.control) != fan.kAutomatic && temperature < Get(fan.control)) return 0;
  if (temperature >= Get(fan.fullSpeedTemperature)) return kFullFanDuty;
  const auto degreesAbove = [&](FAN_REGISTER limit) {
    return std::max(temperature - Get(limit), 0);
  };
  // With a slope of 16 from 30 degrees and no break, 40 degrees give a rise of 160, still to be
  // divided by kSlopeUnit.
  int32_t rise = (Get(fan.slope) & fan.kSlopeMask) * degreesAbove(fan.startTemperature);
  // The change is stored with a bias, so one byte can also flatten the curve. A stored 0 means no
  // break.
  if (Get(fan.slopeChange) != 0)
    rise += (Get(fan.slopeChange) - fan.kSlopeChangeBias) * degreesAbove(fan.breakTemperature);
  return std::clamp<int32_t>(Get(fan.startDuty) + rise / fan.kSlopeUnit, 0, kFullFanDuty);
}

uint32_t GetPublishedDuty(size_t fan, uint32_t temperature) {
  const auto* config = LocateProtocol<FanConfigDataProtocol>();
  if (!config) return kPowerOnDuty;
  const VIXFAN_FAN_RECORD& record = config->fans[fan];
  const auto& [temperatures, duties] = *FindProfileCurve(record, record.profile);
  // A manual curve's first point only bounds the others.
  const size_t first = record.profile == FanProfile::Manual ? 1 : 0;
  if (temperature < temperatures[first]) return first == 1 && record.fanOff ? 0 : duties[first];
  // Weighs the ends of a segment by distance: between duty 100 at 40 degrees and 150 at 60, 50
  // degrees give (100 * 10 + 150 * 10) / 20 = 125. The loop reaches a segment only if the
  // temperature is not below its start, so the divisor is never 0.
  for (size_t i = first; i + 1 < kFanCurvePoints; ++i) {
    if (temperature >= temperatures[i + 1]) continue;
    const uint32_t gone = temperature - temperatures[i];
    const uint32_t left = temperatures[i + 1] - temperature;
    return (duties[i] * left + duties[i + 1] * gone) / (gone + left);
  }
  return kFullFanDuty;
}

void CalibrateFans(EFI_EVENT, void*) {
  if (!IsProtocolInstalled(ZELT_FAN_REFRESH_SIGNAL_GUID)) return;
  constexpr FAN_CALIBRATION_FLAGS kFlags = {FanCalibration::SetA, FanCalibration::SetA};
  WriteVariable(kFanCalibrationDataVariable, ZELT_FAN_CALIBRATE_VARIABLE_GUID, kStoredVariable,
                BytesOf(kLowestDutyPercent));
  WriteVariable(kFanCalibrationFlagVariable, UVO_SETUP_VARIABLE_GUID, kStoredVariable,
                BytesOf(kFlags));
  Log("fans: calibrated");
}

}  // namespace

EFI_STATUS StartFanController() {
  // Both fans take pulse-width control.
  WriteVariable(kFanDetectionVariable, UVO_SETUP_VARIABLE_GUID, kVolatileVariable,
                BytesOf(FAN_DETECTION{}));
  EFI_EVENT request = nullptr;
  WatchProtocol(request, ZELT_FAN_REFRESH_SIGNAL_GUID, CalibrateFans);
  return InstallProtocol(&gControl);
}

uint32_t GetFanSpeed(size_t fan, uint32_t temperature) {
  const uint32_t duty =
      gProgrammed[fan] ? GetProgrammedDuty(GetFanRegisters(fan), static_cast<int32_t>(temperature))
                       : GetPublishedDuty(fan, temperature);
  return kTopSpeeds[fan] * duty / kFullFanDuty;
}

}  // namespace board
