/*
 * Invents sensor readings by adding a slow drift, taken from the clock, to fixed base values. The
 * readings go out in three ways: through the hardware monitor protocol, through one protocol per
 * regulator, and as text on the forms whenever a question of the Monitor tab is refreshed. Fan
 * speeds come from the fan controller, which is fed the invented processor temperature. No reading
 * is stored, so two calls can differ when the second changes between them.
 */
#include "board/hardware/sensors.h"

#include "board/forms/setup_forms.h"
#include "board/hardware/fan_controller.h"
#include "platform/runtime/ascii_print.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr int64_t kTenthsPerDegree = 10;
constexpr uint64_t kMillivoltsPerVolt = 1000;

// From -range to +range and back, over twenty seconds of the real-time clock.
int64_t Drift(int64_t range) {
  constexpr int64_t kHalfPeriod = 10;
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  // Runs from -10 to 9. Its distance from 0 makes the triangle: second 0 gives +range, 5 gives 0,
  // 10 gives -range and 15 gives 0 again. A minute holds three whole periods, so nothing jumps at
  // its end.
  const int64_t phase = now.Second % (2 * kHalfPeriod) - kHalfPeriod;
  // Multiplies before it divides, or small ranges would lose their steps: Drift(16) at second 3 is
  // 16 * 4 / 10 = 6.
  return range * (2 * (phase < 0 ? -phase : phase) - kHalfPeriod) / kHalfPeriod;
}

// In millivolts. Each base is far larger than its drift, so the sum cannot fall below 0 and wrap.
uint64_t ReadVoltage(MonitorChannel channel) {
  switch (channel) {
    case MonitorChannel::CoreVoltage: return 1248 + Drift(16);
    case MonitorChannel::Supply3V3: return 3328 + Drift(16);
    case MonitorChannel::Supply5V: return 5040 + Drift(20);
    case MonitorChannel::Supply12V: return 12096 + Drift(48);
    default: return 0;
  }
}

uint64_t ReadFanSpeed(MonitorChannel channel) {
  if (channel != MonitorChannel::CpuFan && channel != MonitorChannel::ChassisFan) return 0;
  // Both fans follow the processor's temperature, in whole degrees: 433 tenths count as 43.
  const uint32_t speed =
      GetFanSpeed(channel == MonitorChannel::CpuFan ? 0 : 1,
                  ReadTemperature(MonitorChannel::CpuTemperature) / kTenthsPerDegree);
  // A fan at rest must read exactly 0. With a drift of -8 it would wrap to a huge unsigned number.
  return speed == 0 ? 0 : speed + Drift(8);
}

HardwareMonitorProtocol gMonitor{ReadTemperature, ReadVoltage, ReadFanSpeed};

// The function has no context to find its voltage in, so each voltage is a template argument and
// gets an object of its own.
template <uint64_t millivolts>
VoltageReadingProtocol gRegulator{[](uint64_t* reading) {
  *reading = millivolts + Drift(4);
  return EFI_SUCCESS;
}};

// Shares its source with the Monitor tab, so both show the same core voltage.
VoltageReadingProtocol gCoreRegulator{[](uint64_t* reading) {
  *reading = ReadVoltage(MonitorChannel::CoreVoltage);
  return EFI_SUCCESS;
}};

// One interface type serves under three GUIDs, so the GUID has to be listed beside each object.
const struct {
  EFI_GUID guid;
  VoltageReadingProtocol* protocol;
} kRegulators[] = {
    {kCoreVoltageGuid, &gCoreRegulator},
    {kSocVoltageGuid, &gRegulator<1025>},
    {ZELT_SYSTEM_INFO_READ_PROTOCOL_GUID, &gRegulator<1200>},
};

std::u16string TemperatureText(MonitorChannel channel) {
  return Widen(AsciiPrint("%d", ReadTemperature(channel) / kTenthsPerDegree)) + u"°C";
}
std::u16string FanText(MonitorChannel channel) {
  return Widen(AsciiPrint("%u RPM", ReadFanSpeed(channel)));
}
std::u16string VoltageText(MonitorChannel channel) {
  // Read once, so that volts and remainder belong to the same moment: 5040 becomes "5.040 V".
  const uint64_t millivolts = ReadVoltage(channel);
  return Widen(
      AsciiPrint("%u.%03u V", millivolts / kMillivoltsPerVolt, millivolts % kMillivoltsPerVolt));
}

// Drives both the registration and the refresh, so a new reading on the tab needs only a row here.
constexpr struct {
  FormQuestion question;
  FormText text;
  MonitorChannel channel;
  std::u16string (*format)(MonitorChannel);
} kMonitorRows[] = {
    {FormQuestion::CpuTemperature, FormText::CpuTemperature, MonitorChannel::CpuTemperature,
     TemperatureText},
    {FormQuestion::BoardTemperature, FormText::BoardTemperature, MonitorChannel::BoardTemperature,
     TemperatureText},
    {FormQuestion::CpuFanSpeed, FormText::CpuFanSpeed, MonitorChannel::CpuFan, FanText},
    {FormQuestion::ChassisFanSpeed, FormText::ChassisFanSpeed, MonitorChannel::ChassisFan, FanText},
    {FormQuestion::CoreVoltage, FormText::CoreVoltage, MonitorChannel::CoreVoltage, VoltageText},
    {FormQuestion::Supply3V3, FormText::Supply3V3, MonitorChannel::Supply3V3, VoltageText},
    {FormQuestion::Supply5V, FormText::Supply5V, MonitorChannel::Supply5V, VoltageText},
    {FormQuestion::Supply12V, FormText::Supply12V, MonitorChannel::Supply12V, VoltageText},
};

// Replaces the text beside the question and leaves the question's value alone. After a change
// there is nothing left to do, and actions other than these three are declined.
EFI_STATUS RenewReading(FormQuestion question, EFI_BROWSER_ACTION action, EFI_IFR_TYPE_VALUE*) {
  if (action == EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_RETRIEVE)
    return EFI_UNSUPPORTED;
  for (const auto& row : kMonitorRows) {
    if (row.question == question) GetSetupForms().SetText(row.text, row.format(row.channel));
  }
  return EFI_SUCCESS;
}

}  // namespace

int64_t ReadTemperature(MonitorChannel channel) {
  return channel == MonitorChannel::CpuTemperature ? 420 + Drift(20) : 310 + Drift(10);
}

EFI_STATUS StartSensors() {
  EFI_HANDLE handle = nullptr;
  // The first call creates the handle and the others add to it, which works because the GUIDs
  // differ.
  for (const auto& [guid, protocol] : kRegulators)
    gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, protocol);
  for (const auto& row : kMonitorRows) OnFormQuestion(row.question, RenewReading);
  return InstallProtocol(handle, &gMonitor);
}

}  // namespace board
