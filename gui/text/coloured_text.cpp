#include "gui/text/coloured_text.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::u16string_view kIntroducers[] = {u"\x1B[", u"\\x1b["};

constexpr uint32_t kFirstColourNumber = 30;
constexpr SkColor kEscapeColours[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};
constexpr uint32_t kPastLastColourNumber = kFirstColourNumber + std::size(kEscapeColours);

bool TakeIntroducer(std::u16string_view& text) {
  for (const std::u16string_view introducer : kIntroducers) {
    if (!text.starts_with(introducer)) continue;
    text.remove_prefix(introducer.size());
    return true;
  }
  return false;
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

std::optional<SkColor> ColourOf(std::u16string_view fields) {
  std::optional<SkColor> colour;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!IsDigit(fields[i])) continue;
    uint32_t number = 0;
    for (; i < fields.size() && IsDigit(fields[i]); ++i) {
      number = std::min(number * 10 + (fields[i] - u'0'), kPastLastColourNumber);
    }
    if (number >= kFirstColourNumber && number < kPastLastColourNumber) {
      return kEscapeColours[number - kFirstColourNumber];
    }
    colour = kEscapeColours[0];
  }
  return colour;
}

}  // namespace

COLOURED_TEXT ParseColouredText(std::u16string_view text) {
  COLOURED_TEXT parsed;
  parsed.text.reserve(text.size());
  while (!text.empty()) {
    if (!TakeIntroducer(text)) {
      parsed.text.push_back(text.front());
      text.remove_prefix(1);
      continue;
    }
    const size_t end = text.find(u'm');
    if (end == text.npos) break;
    if (const auto colour = ColourOf({text.data(), end})) {
      parsed.changes.push_back({parsed.text.size(), *colour});
    }
    text.remove_prefix(end + 1);
  }
  return parsed;
}
