// `Setup`, the variable behind the board's main form set.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID UVO_SETUP_VARIABLE_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;
