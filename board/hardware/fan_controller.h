// A fan controller with two fans that exist only as numbers.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the fan-control protocol, and calibrates the fans whenever setup asks for it.
EFI_STATUS StartFanController();

// In revolutions per minute, by the curve in the registers. Until those are programmed the fan
// follows the record that setup has published.
uint32_t GetFanSpeed(size_t fan, uint32_t temperature);

}  // namespace board
