#include "gui/widgets/value_text.h"

#include <limits>

#include "engine/base/format_text.h"

namespace {

constexpr uint64_t kDecimal = 10;
constexpr uint64_t kHexadecimal = 16;

std::u16string MagnitudeToText(uint64_t magnitude, uint64_t base) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return text;
}

// kHexadecimal for a character that is no digit in any base.
uint64_t DigitValue(char16_t character) {
  if (character >= u'0' && character <= u'9') return character - u'0';
  if (character >= u'A' && character <= u'F') return character - u'A' + kDecimal;
  if (character >= u'a' && character <= u'f') return character - u'a' + kDecimal;
  return kHexadecimal;
}

// Takes the leading digits off the text. Nothing when they do not fit in 64 bits.
std::optional<uint64_t> TakeDigits(std::u16string_view& text, uint64_t base) {
  uint64_t value = 0;
  for (; !text.empty() && DigitValue(text.front()) < base; text.remove_prefix(1)) {
    if (__builtin_mul_overflow(value, base, &value) ||
        __builtin_add_overflow(value, DigitValue(text.front()), &value)) {
      return std::nullopt;
    }
  }
  return value;
}

std::optional<uint64_t> DecimalTextToValue(std::u16string_view text, NumberDisplay display) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  const auto magnitude = TakeDigits(text, kDecimal);
  if (!magnitude) return std::nullopt;

  constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
  const bool fits = display == NumberDisplay::Signed ? *magnitude <= kLargestSigned + negative
                                                     : !negative || *magnitude == 0;
  if (!fits) return std::nullopt;
  return negative ? 0 - *magnitude : *magnitude;
}

}  // namespace

bool IsSignedStyle(TextStyle style) {
  return style >= TextStyle::Signed8 && style <= TextStyle::Signed64;
}

bool IsNumberStyle(TextStyle style) {
  return IsSignedStyle(style) || (style >= TextStyle::Unsigned8 && style <= TextStyle::Unsigned64);
}

uint64_t ReadNumberValue(uint64_t bits, TextStyle style) {
  switch (style) {
    case TextStyle::Unsigned8: return static_cast<uint8_t>(bits);
    case TextStyle::Unsigned16: return static_cast<uint16_t>(bits);
    case TextStyle::Unsigned32: return static_cast<uint32_t>(bits);
    case TextStyle::Signed8: return static_cast<int8_t>(bits);
    case TextStyle::Signed16: return static_cast<int16_t>(bits);
    case TextStyle::Signed32: return static_cast<int32_t>(bits);
    default: return bits;
  }
}

std::u16string Int64ToDecimalString(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u'-' + MagnitudeToText(0 - bits, kDecimal) : MagnitudeToText(bits, kDecimal);
}

std::u16string NumberToText(uint64_t bits, TextStyle style, NumberDisplay display) {
  const uint64_t number = ReadNumberValue(bits, style);
  switch (display) {
    case NumberDisplay::Signed: return Int64ToDecimalString(static_cast<int64_t>(number));
    case NumberDisplay::Unsigned: return MagnitudeToText(number, kDecimal);
    case NumberDisplay::Hexadecimal: return MagnitudeToText(number, kHexadecimal);
  }
  return {};
}

std::u16string TimeToText(const EFI_TIME& time, TextStyle style) {
  if (style == TextStyle::ShortTime) return FormatText(u"%02d:%02d", time.Hour, time.Minute);
  if (style != TextStyle::Time) return {};
  return FormatText(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

std::u16string ValueToText(const WidgetValue& value, TextStyle style, NumberDisplay display) {
  if (value.IsNumber()) {
    if (style == TextStyle::CheckBox) return static_cast<uint8_t>(value.Number()) ? u"1" : u"0";
    return IsNumberStyle(style) ? NumberToText(value.Number(), style, display) : u"";
  }
  if (const EFI_TIME* time = value.Time()) {
    if (style != TextStyle::Date) return TimeToText(*time, style);
    return FormatText(u"%02d/%02d/%04d", time->Month, time->Day, time->Year);
  }
  const bool isText = style == TextStyle::Plain || style == TextStyle::Option ||
                      style == TextStyle::Password || style == TextStyle::String;
  return std::u16string(isText ? value.Text() : u"");
}

std::optional<uint64_t> HexTextToValue(std::u16string_view text) {
  const auto value = TakeDigits(text, kHexadecimal);
  return text.empty() ? value : std::nullopt;
}

WidgetValue TextToValue(std::u16string_view text, TextStyle style, NumberDisplay display) {
  if (style == TextStyle::Plain || style == TextStyle::Option || style == TextStyle::Password) {
    return text;
  }
  if (!IsNumberStyle(style)) return {};
  const auto number = display == NumberDisplay::Hexadecimal ? HexTextToValue(text)
                                                            : DecimalTextToValue(text, display);
  return number ? WidgetValue(*number) : WidgetValue();
}

size_t NumberDigitCount(uint64_t bits, NumberDisplay display, TextStyle style) {
  return ReadNumberValue(bits, style) == 0 ? 0 : NumberToText(bits, style, display).size();
}
