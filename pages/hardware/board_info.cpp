#include "pages/hardware/board_info.h"

#include "pages/extension/edited_variables.h"
#include "pages/vixfan/fan_config.h"
#include "platform/protocols/setup_variables.h"

const BOARD_INFO_PROVIDERS gBoardInfo{
    .CpuItemCount = 5,
    .MemoryItemCount = 3,
    .VoltageItemCount = 3,
    .ReadSensor = ReadPlatformSensor,
    .FanCount = 2,
    .DimmCount = 2,
    .GetDimmText = GetDimmInfoText,
    .GetInfoText = GetPlatformInfoText,
    .BriskFanCount = 2,
    .GetPerformanceMode = GetBriskPerformanceMode,
    .SetPerformanceMode = SetBriskPerformanceMode,
    .StoragePortCount = kStoragePortCount,
    .GetStoragePortText = GetStoragePortText,
    .IsDramQuestion = IsDramInfoQuestion,
    .GetDramText = GetDramInfoText,
};

void InitPlatformInfo() {
  SaveBriskPerformanceModeCache();
  InitVixFanConfig();
  BuildStoragePortTable();
}

bool IsTabAnimationEnabled() { return GetSetupByte(SetupByte::kNoTabAnimation) == 0; }
