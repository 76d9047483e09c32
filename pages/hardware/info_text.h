// The board's facts and readings as text that is ready to draw, colour escapes included.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::u16string_view kLabelColor = u"\x1B[;37;m";
inline constexpr std::u16string_view kValueColor = u"\x1B[;45;m";
inline constexpr std::u16string_view kWarningColor = u"\x1B[;42;m";

enum class InfoItem {
  BoardAndVersion = 0,
  ProcessorName = 1,
  ProcessorClock = 2,
  ReferenceClock = 3,
  CoreRatio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  MemorySummary = 8,
  MemoryClock = 9,
  MemoryVoltage = 10,
  SecondMemoryVoltage = 11,  // this board has one memory regulator, so it reads 0
  MemorySize = 12,
  Supply3V3 = 13,
  Supply5V = 14,
  Supply12V = 15,
  CpuFan = 16,
  ChassisFan = 17,
  SpareFan = 21,
};

// Empty for an unknown item, and when setup lacks the `Setup` or `VixFan` variable. The fan items
// also give their speed.
std::u16string GetPlatformInfoText(InfoItem item, uint64_t* fanSpeed = nullptr);

std::u16string GetDimmInfoText(size_t slot);

// "name: value" in the two colours.
std::u16string LabelledText(std::u16string_view label, std::u16string_view value);
