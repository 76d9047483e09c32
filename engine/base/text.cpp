#include "engine/base/text.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kEscape = u"\x1B[";
constexpr std::u16string_view kSpelledEscape = u"\\x1b[";

// The sequence that `text` begins with. One without its 'm' runs to the end.
std::u16string_view LeadingSequence(std::u16string_view text) {
  const size_t end = text.find(u'm');
  return end == std::u16string_view::npos ? text : text.substr(0, end + 1);
}

}  // namespace

std::u16string ToUpperCase(std::u16string text) {
  for (char16_t& c : text) c = ToUpperCase(c);
  return text;
}

std::u16string AsciiToWide(std::string_view text) { return {text.begin(), text.end()}; }

std::string WideToAscii(std::u16string_view text) { return {text.begin(), text.end()}; }

void CopyToField(std::span<char16_t> field, std::u16string_view text) {
  if (field.empty()) return;
  const size_t length = text.copy(field.data(), field.size() - 1);
  std::ranges::fill(field.subspan(length), u'\0');
}

uint64_t ParseNumber(std::u16string_view text, Radix radix) {
  if (radix == Radix::SignedDecimal && text.starts_with(u'-')) {
    return 0 - ParseNumber(text.substr(1), Radix::Decimal);
  }
  const unsigned base = radix == Radix::Hexadecimal ? 16 : 10;
  uint64_t value = 0;
  for (const char16_t c : text) {
    const auto digit = HexDigitValue(c);
    if (!digit || *digit >= base) break;
    value = value * base + *digit;
  }
  return value;
}

std::u16string_view GetColorEscapeSequence(std::u16string_view text) {
  const size_t start = text.rfind(kEscape);
  return start == std::u16string_view::npos ? u"" : LeadingSequence(text.substr(start));
}

std::u16string StripColorEscapes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    if (text.starts_with(kEscape) || text.starts_with(kSpelledEscape)) {
      text.remove_prefix(LeadingSequence(text).size());
    } else {
      plain += text.front();
      text.remove_prefix(1);
    }
  }
  return plain;
}

std::u16string TrimTrailingBlanks(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}
