// The fixed I/O ports of a PC that the driver and the board use, and that the simulator answers.
#pragma once

#include <cstdint>

inline constexpr uint16_t kKeyboardStatusPort = 0x64;
// Each bank of CMOS cells is an index port followed by its data port.
inline constexpr uint16_t kLowerCmosIndexPort = 0x70;
inline constexpr uint16_t kUpperCmosIndexPort = 0x72;
inline constexpr uint16_t kUpperCmosDataPort = kUpperCmosIndexPort + 1;
inline constexpr uint16_t kPostCodePort = 0x80;
inline constexpr uint16_t kDebugPort = 0xE9;
inline constexpr uint16_t kResetControlPort = 0xCF9;
