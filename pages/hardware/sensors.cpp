#include "pages/hardware/sensors.h"

#include "platform/protocols/hardware_info.h"
#include "platform/uefi/services.h"

namespace {

// The monitor measures temperatures in tenths of a degree.
constexpr int64_t kTenthsPerDegree = 10;

int64_t ReadSystemInfo(uint32_t SystemInfoDataProtocol::*field) {
  const auto* data = LocateProtocol<SystemInfoDataProtocol>();
  return data ? data->*field : 0;
}

template <typename Reader>
int64_t ReadMonitor(Reader HardwareMonitorProtocol::*reader, MonitorChannel channel) {
  const auto* monitor = LocateProtocol<HardwareMonitorProtocol>();
  return monitor ? static_cast<int64_t>((monitor->*reader)(channel)) : 0;
}

}  // namespace

int64_t ReadPlatformSensor(Sensor sensor) {
  using Data = SystemInfoDataProtocol;
  using Monitor = HardwareMonitorProtocol;
  using enum MonitorChannel;
  switch (sensor) {
    case Sensor::ProcessorClock: return ReadSystemInfo(&Data::processorMhz);
    case Sensor::ReferenceClock: return ReadSystemInfo(&Data::referenceClockTenthsMhz);
    case Sensor::CoreRatio: return ReadSystemInfo(&Data::coreRatioThousandths);
    case Sensor::MemoryClock: return ReadSystemInfo(&Data::memoryMhz);
    case Sensor::MemorySize: return ReadSystemInfo(&Data::memoryMb);
    case Sensor::CpuTemperature:
      return ReadMonitor(&Monitor::GetTemperature, CpuTemperature) / kTenthsPerDegree;
    case Sensor::BoardTemperature:
      return ReadMonitor(&Monitor::GetTemperature, BoardTemperature) / kTenthsPerDegree;
    case Sensor::CoreVoltage: return ReadMonitor(&Monitor::GetVoltage, CoreVoltage);
    case Sensor::Supply12V: return ReadMonitor(&Monitor::GetVoltage, Supply12V);
    case Sensor::Supply5V: return ReadMonitor(&Monitor::GetVoltage, Supply5V);
    case Sensor::Supply3V3: return ReadMonitor(&Monitor::GetVoltage, Supply3V3);
    case Sensor::MemoryVoltage:
      return static_cast<int64_t>(ReadMillivolts(ZELT_SYSTEM_INFO_READ_PROTOCOL_GUID));
    case Sensor::CpuFan: return ReadMonitor(&Monitor::GetFanSpeed, CpuFan);
    case Sensor::ChassisFan: return ReadMonitor(&Monitor::GetFanSpeed, ChassisFan);
    case Sensor::SpareFan: return ReadMonitor(&Monitor::GetFanSpeed, None);
  }
  return 0;
}

uint64_t ReadMillivolts(const EFI_GUID& voltageProtocol) {
  uint64_t millivolts = 0;
  if (const auto* regulator = LocateProtocol<VoltageReadingProtocol>(voltageProtocol))
    regulator->Read(&millivolts);
  return millivolts;
}
