// Raw readings from the board's protocols.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

enum class Sensor {
  ProcessorClock = 0,  // MHz
  ReferenceClock = 1,  // tenths of a MHz
  CoreRatio = 2,       // thousandths
  CoreVoltage = 3,     // this and all other voltages in mV
  CpuTemperature = 4,  // degrees Celsius
  BoardTemperature = 5,
  MemoryClock = 7,  // MHz
  MemoryVoltage = 8,
  MemorySize = 10,  // MB
  Supply12V = 11,
  Supply5V = 12,
  Supply3V3 = 13,
  CpuFan = 14,  // revolutions per minute
  ChassisFan = 15,
  SpareFan = 19,
};

// 0 when the board has no source for it.
int64_t ReadPlatformSensor(Sensor sensor);
uint64_t ReadMillivolts(const EFI_GUID& voltageProtocol);
