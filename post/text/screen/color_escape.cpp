#include "post/text/screen/color_escape.h"

#include <algorithm>
#include <array>

#include "platform/uefi/console.h"

namespace {

constexpr std::u16string_view kIntroducer = u"\x1B[";
constexpr size_t kMaxParameterLength = 8;
constexpr uint8_t kFirstForeground = 30;
constexpr uint8_t kFirstBackground = 40;

// The terminal's colour numbers in the order of the UEFI colours.
constexpr std::array<uint8_t, 8> kTerminalColors = {0, 4, 2, 6, 1, 5, 3, 7};

// Black for a number that names no colour.
uint8_t ToUefiColor(int terminalColor) {
  const auto found = std::ranges::find(kTerminalColors, terminalColor);
  return found == kTerminalColors.end() ? 0 : found - kTerminalColors.begin();
}

}  // namespace

uint8_t ColorEscape::Apply(uint8_t attribute) const {
  if (background) {
    const uint8_t color = ToUefiColor(*background - kFirstBackground);
    attribute = (attribute & kTextForegroundMask) | color << kTextBackgroundShift;
  }
  if (foreground) {
    attribute = (attribute & ~kTextForegroundMask) | ToUefiColor(*foreground - kFirstForeground);
  }
  if (intensity) attribute = (attribute & ~EFI_BRIGHT) | *intensity * EFI_BRIGHT;
  return attribute;
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  if (!text.starts_with(kIntroducer)) return std::nullopt;
  ColorEscape escape;
  escape.length = kIntroducer.size();
  std::optional<uint8_t> number;
  size_t separators = 0;
  for (const char16_t character : text.substr(kIntroducer.size(), kMaxParameterLength)) {
    ++escape.length;
    if (character == u'm') {
      escape.background = number;
      return escape;
    }
    if (character == u';') {
      if (separators < 2) (separators == 0 ? escape.intensity : escape.foreground) = number;
      ++separators;
      number.reset();
    } else if (character >= u'0' && character <= u'9') {
      number = number.value_or(0) * 10 + (character - u'0');
    }
  }
  return std::nullopt;
}
