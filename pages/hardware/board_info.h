// All that the pages know about the hardware comes through this one table, so another board only
// replaces its counts and functions.
#pragma once

#include "pages/hardware/dram_readings.h"
#include "pages/hardware/info_text.h"
#include "pages/hardware/performance_mode.h"
#include "pages/hardware/sensors.h"
#include "pages/hardware/storage_ports.h"

struct BOARD_INFO_PROVIDERS {
  // The items in the three groups of Advanced Mode's monitor panel.
  size_t CpuItemCount;
  size_t MemoryItemCount;
  size_t VoltageItemCount;

  decltype(&ReadPlatformSensor) ReadSensor;
  size_t FanCount;
  size_t DimmCount;
  decltype(&GetDimmInfoText) GetDimmText;
  decltype(&GetPlatformInfoText) GetInfoText;
  size_t BriskFanCount;
  decltype(&GetBriskPerformanceMode) GetPerformanceMode;
  decltype(&SetBriskPerformanceMode) SetPerformanceMode;
  size_t StoragePortCount;
  decltype(&::GetStoragePortText) GetStoragePortText;
  decltype(&IsDramInfoQuestion) IsDramQuestion;
  decltype(&GetDramInfoText) GetDramText;
};

extern const BOARD_INFO_PROVIDERS gBoardInfo;

// At each entry into setup, once the variables are loaded.
void InitPlatformInfo();

bool IsTabAnimationEnabled();
