// The board's setup variables, as far as the driver knows their bytes. The rest of each belongs to
// the board's forms.
#pragma once

#include "platform/uefi/types.h"

// The board's main form set, whose varstores some of the variables below are.
inline constexpr EFI_GUID SECURE_BOOT_SETUP_FORMSET_GUID =
    "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

inline constexpr EFI_GUID UVO_SETUP_VARIABLE_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;
inline constexpr char16_t kSetupVariableName[] = u"Setup";
inline constexpr size_t kSetupVariableSize = 454;

// Offsets in `Setup`.
namespace SetupByte {
inline constexpr size_t kFastBoot = 4;
inline constexpr size_t kFastBootUsb = 5;
inline constexpr size_t kTpmPresent = 13;
inline constexpr size_t kTpmAbsent = 18;
inline constexpr size_t kActivePcrBanks = 28;  // the first of five
inline constexpr size_t kTpmEnabled = 40;
inline constexpr size_t kSataMode = 250;        // 1 is RAID, which hides the single drives
inline constexpr size_t kCsmChoice = 436;       // 0 leaves it to the firmware
inline constexpr size_t kCsmState = 437;        // 1 on, 2 off
inline constexpr size_t kCsmBootDevices = 442;  // the first of five CSM settings
inline constexpr size_t kCsmNetworkRoms = 443;
inline constexpr size_t kOpenBriskMode = 450;
inline constexpr size_t kPerformanceMode = 451;
inline constexpr size_t kNoTabAnimation = 452;
}  // namespace SetupByte

inline constexpr EFI_GUID OCMR_SETTINGS_VARSTORE_GUID = "2B6F5D83-97C1-4E0A-8C34-F1A7605E92DB"_guid;
inline constexpr char16_t VARSTORE_OCMR_SETTINGS_NAME[] = u"OcSettings";

namespace OverclockingByte {
inline constexpr size_t kPerformanceBoost = 15;
inline constexpr size_t kPowerSaving = 20;
}  // namespace OverclockingByte

// Eight bytes, of which the first is 1 while the network stack is on.
inline constexpr EFI_GUID NETWORK_STACK_VARIABLE_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid;
inline constexpr char16_t kNetworkStackVariable[] = u"NetworkStackVar";

// The vendor of the board's smaller variables.
inline constexpr EFI_GUID ZELT_VARIABLE_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
