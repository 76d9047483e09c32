// Which board and which firmware this is.
#pragma once

inline constexpr char kBoardName[] = "D450U-TALMOR";
inline constexpr char kFirmwareMajorVersion[] = "18";
inline constexpr char kFirmwareMinorVersion[] = "14";
inline constexpr char kFirmwareBuildDate[] = "08/21/2019";
