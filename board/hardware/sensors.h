// The reference board has no sensors. These readings are plausible, and drift slowly.
#pragma once

#include "platform/protocols/hardware_info.h"

namespace board {

// Installs the hardware monitor and the regulators' protocols, and serves the Monitor tab.
EFI_STATUS StartSensors();

// In tenths of a degree Celsius.
int64_t ReadTemperature(MonitorChannel channel);

}  // namespace board
