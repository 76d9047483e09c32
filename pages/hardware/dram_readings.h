// The memory timings and voltages now in use, shown beside the questions that set them. A question
// is known by the string id of its prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Also the last DramReading that such a question shows.
enum class DramInfoKind : uint8_t { Timing = 1, Voltage = 255 };

enum class DramReading : uint8_t {
  ChannelA = 0,
  ChannelB = 1,
  ChannelC = 2,
  ChannelD = 3,
  Zero = 4,
  Voltage = 255
};

std::optional<DramInfoKind> IsDramInfoQuestion(uint16_t promptId);

// Empty for a channel without modules.
std::u16string GetDramInfoText(uint16_t promptId, DramReading reading);
