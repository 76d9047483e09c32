// The protocol events by which setup tells other drivers what it has done with their values.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kPreviousValuesLoadedEventGuid =
    "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
inline constexpr EFI_GUID kDefaultsLoadedEventGuid = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;
inline constexpr EFI_GUID kBeforeSaveEventGuid = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID kAfterSaveEventGuid = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
