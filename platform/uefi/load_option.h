// The attributes of `Boot####` and `Driver####`, and the layout of `Key####`.
#pragma once

#include <cstdint>

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

inline constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_KEY = 0x1;
inline constexpr uint64_t EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x1;

// `Key####` is 32 bits of key data, the 32-bit CRC and 16-bit number of its boot option, and the
// keys. In the key data, one bit each stands for Shift, Control, Alt, Logo, Menu and SysReq.
inline constexpr unsigned kKeyDataFirstModifierBit = 8;
inline constexpr unsigned kKeyDataKeyCountShift = 30;
