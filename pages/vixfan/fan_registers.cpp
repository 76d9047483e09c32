#include "pages/vixfan/fan_registers.h"

#include <algorithm>

#include "platform/uefi/services.h"

namespace {

constexpr uint32_t kSteepestSlope = FAN_REGISTERS::kSlopeMask;

struct CURVE_POINT {
  uint32_t temperature;
  uint32_t duty;
};

CURVE_POINT PointOf(const VIXFAN_CURVE& curve, size_t index) {
  return {curve.temperatures[index], curve.duties[index]};
}

// The controller knows neither falling nor vertical lines.
uint32_t GetSlope(CURVE_POINT from, CURVE_POINT to) {
  if (to.temperature <= from.temperature) return kSteepestSlope;
  const uint32_t rise = to.duty - std::min(from.duty, to.duty);
  return std::min(rise * FAN_REGISTERS::kSlopeUnit / (to.temperature - from.temperature),
                  kSteepestSlope);
}

class FanProgrammer {
 public:
  FanProgrammer(const FanControlProtocol& controller, size_t fan)
      : controller_(controller), fan_(GetFanRegisters(fan)) {}

  void ProgramFanCurveThreePoint(const VIXFAN_CURVE& curve) const {
    const CURVE_POINT start = PointOf(curve, 0);
    const CURVE_POINT bend = PointOf(curve, 1);
    const CURVE_POINT end = {curve.temperatures[2], kFullFanDuty};
    Write(fan_.slopeChange, 0);
    Write(fan_.control, fan_.kAutomatic);
    WriteFirstSegment(start, end, GetSlope(start, bend));
    Write(fan_.hysteresis, 0);
    WriteBreak(bend, GetSlope(start, bend), GetSlope(bend, end));
    Commit();
  }

  void ProgramFanCurveTwoPoint(const VIXFAN_CURVE& curve) const {
    const CURVE_POINT start = PointOf(curve, 0);
    const CURVE_POINT end = {curve.temperatures[1], kFullFanDuty};
    Write(fan_.control, fan_.kAutomatic);
    WriteFirstSegment(start, end, GetSlope(start, end));
    Write(fan_.hysteresis, 0);
    Write(fan_.slopeChange, 0);
    ClearLaterBreaks();
    Commit();
  }

  void ProgramFanCurveManual(const VIXFAN_CURVE& curve, bool fanOff) const {
    const CURVE_POINT start = PointOf(curve, 1);
    const CURVE_POINT bend = PointOf(curve, 2);
    const CURVE_POINT end = PointOf(curve, 3);
    uint32_t first = GetSlope(start, bend);
    uint32_t second = GetSlope(bend, end);
    // A curve that flattens out becomes one straight line.
    if (first > second && end.temperature > start.temperature)
      first = second = GetSlope(start, end);
    Write(fan_.slopeChange, 0);
    WriteFirstSegment(start, end, first | (Read(fan_.slope) & ~fan_.kSlopeMask));
    WriteBreak(bend, first, second);
    Commit();
    Write(fan_.control, fanOff ? start.temperature : fan_.kAutomatic);
  }

  void SetFanFullSpeed() const {
    Write(fan_.control, fan_.kAutomatic);
    Write(fan_.startDuty, kFullFanDuty);
    Write(fan_.slopeChange, 0);
    ClearLaterBreaks();
  }

 private:
  uint8_t Read(FAN_REGISTER from) const {
    uint8_t value = 0;
    controller_.Read(from.bank, from.index, &value);
    return value;
  }

  void Write(FAN_REGISTER to, uint32_t value) const {
    controller_.Write(to.bank, to.index, static_cast<uint8_t>(value));
  }

  void WriteFirstSegment(CURVE_POINT start, CURVE_POINT end, uint32_t slope) const {
    Write(fan_.startTemperature, start.temperature);
    Write(fan_.fullSpeedTemperature, end.temperature);
    Write(fan_.startDuty, start.duty);
    Write(fan_.slope, slope);
  }

  void WriteBreak(CURVE_POINT bend, uint32_t slopeBefore, uint32_t slopeAfter) const {
    Write(fan_.breakTemperature, bend.temperature);
    Write(fan_.breakHysteresis, 0);
    Write(fan_.slopeChange, fan_.kSlopeChangeBias + slopeAfter - slopeBefore);
    ClearLaterBreaks();
  }

  void ClearLaterBreaks() const {
    Write(fan_.secondSlopeChange, 0);
    Write(fan_.thirdSlopeChange, 0);
  }

  void Commit() const {
    Write(fan_.curveWritten, Read(fan_.curveWritten) | fan_.kStrobeBit);
    Write(fan_.kUpdate, Read(fan_.kUpdate) | fan_.kStrobeBit);
    Write(fan_.kUpdate, Read(fan_.kUpdate) & ~fan_.kStrobeBit);
  }

  const FanControlProtocol& controller_;
  FAN_REGISTERS fan_;
};

}  // namespace

void ProgramFanProfile(size_t fan, const VIXFAN_FAN_RECORD& record, FanProfile profile,
                       bool fanOff) {
  const auto* controller = LocateProtocol<FanControlProtocol>();
  const VIXFAN_CURVE* curve = FindProfileCurve(record, profile);
  if (!controller || !curve) return;
  const FanProgrammer programmer(*controller, fan);
  if (profile == FanProfile::FullSpeed) {
    programmer.SetFanFullSpeed();
  } else if (profile == FanProfile::Manual) {
    programmer.ProgramFanCurveManual(*curve, fanOff);
  } else if (FanSet{record.controlForm} == FanSet::A) {
    programmer.ProgramFanCurveThreePoint(*curve);
  } else {
    programmer.ProgramFanCurveTwoPoint(*curve);
  }
}
