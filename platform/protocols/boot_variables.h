// What the boot manager shares with the board's forms, its legacy BIOS and other drivers.
#pragma once

#include "platform/uefi/types.h"

// `BootManager`, the 16-bit number of boot options, and `DisabledDevs`, the device paths of the
// disabled legacy devices.
inline constexpr EFI_GUID kBootManagerVariableGuid = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;

// `DriverManager`, the 16-bit number of driver options.
inline constexpr EFI_GUID kDriverManagerVariableGuid = "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid;

// `BootNowCount`, the 16-bit number of boot-menu entries.
inline constexpr EFI_GUID kBootNowCountVariableGuid = "052E6EB0-F240-42C5-8309-45874545C6B4"_guid;

// `LegacyDevOrder`; `LegacyDev`, the 16-bit number of its groups; and `LegacyGroup`.
inline constexpr EFI_GUID kLegacyDevOrderVariableGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;

// `DefaultLegacyDevOrder`, which loading the defaults goes back to.
inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid;

// `DefaultBootOrder`.
inline constexpr EFI_GUID kDefaultBootOrderGuid = "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid;

// Protocol events.
inline constexpr EFI_GUID kBootOrderChangedEventGuid = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
inline constexpr EFI_GUID kBeforeBootEventGuid = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
inline constexpr EFI_GUID kAfterBootEventGuid = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;

// Installed, without an interface, while an option chosen from a boot menu runs.
inline constexpr EFI_GUID kBootMenuLaunchGuid = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;
