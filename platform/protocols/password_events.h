// What other drivers learn of the power-on and setup passwords, and how they waive the former.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// `SystemAccess`, one byte: 1 when the user password has opened the machine with fewer rights.
inline constexpr EFI_GUID UVO_SYSTEM_ACCESS_VARIABLE_GUID =
    "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid;

// `CheckUserPSW`, one byte: when not 0, the password is asked for whatever the board says.
inline constexpr EFI_GUID UVO_CHECK_USER_PASSWORD_VARIABLE_GUID =
    "EF08280A-BC68-491B-AB3B-592562DAE583"_guid;

// Protocol events.
inline constexpr EFI_GUID UVO_PASSWORD_PROMPT_START_EVENT_GUID =
    "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
inline constexpr EFI_GUID UVO_PASSWORD_PROMPT_END_EVENT_GUID =
    "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
inline constexpr EFI_GUID UVO_PASSWORD_FAILED_EVENT_GUID =
    "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
inline constexpr EFI_GUID kAdminAccessEventGuid = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
inline constexpr EFI_GUID kUserAccessEventGuid = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;

struct PasswordStateProtocol {
  static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

  uint8_t waiveCheck;  // not 0: no password at power-on
  uint8_t reserved[68];
  uint8_t forceCheck;  // 1: ask all the same
};
static_assert(offsetof(PasswordStateProtocol, forceCheck) == 69);
