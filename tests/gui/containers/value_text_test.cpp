/*
 * Checks the conversion between widget values and their text in both directions, and the digit
 * count. ValueToText goes by style first and display second, while TextToValue returns an empty
 * value for text it refuses.
 */
#include "gui/widgets/value_text.h"

#include <gtest/gtest.h>

namespace {

using enum TextStyle;
constexpr auto kSigned = NumberDisplay::Signed;
constexpr auto kUnsigned = NumberDisplay::Unsigned;
constexpr auto kHex = NumberDisplay::Hexadecimal;

TEST(ValueText, ShowsAValueByItsStyleAndDisplay) {
  EFI_TIME time{};
  time.Year = 2019;
  time.Month = 3;
  time.Day = 7;
  time.Hour = 9;
  time.Minute = 5;
  time.Second = 30;
  // The style cuts the number to its width and decides its sign: 0xFFFB as 16 signed bits is -5,
  // and 0x1FB keeps just 0xFB, which is 251. A value of the wrong kind gives empty text.
  const struct {
    WidgetValue value;
    TextStyle style;
    NumberDisplay display;
    std::u16string text;
  } cases[] = {
      {0xFFFB, Signed16, kSigned, u"-5"},
      {0x1FB, Unsigned8, kSigned, u"251"},
      {0, Unsigned8, kSigned, u"0"},
      {0xFF00, Unsigned32, kHex, u"FF00"},
      {UINT64_MAX, Unsigned64, kUnsigned, u"18446744073709551615"},
      {INT64_MIN, Signed64, kSigned, u"-9223372036854775808"},
      {7, CheckBox, kSigned, u"1"},
      {time, Date, kSigned, u"03/07/2019"},
      {time, Time, kSigned, u"09:05:30"},
      {time, ShortTime, kSigned, u"09:05"},
      {u"Auto", Option, kSigned, u"Auto"},
      {u"Auto", Unsigned8, kSigned, u""},
      {{}, Plain, kSigned, u""},
  };
  for (const auto& [value, style, display, text] : cases) {
    EXPECT_EQ(ValueToText(value, style, display), text);
  }
}

TEST(ValueText, ParsesNumbersAndRefusesWhatOverflows) {
  // Empty text means 0, unlike refused text. The limits follow the display, so 9223372036854775808
  // fails as signed although the style is Unsigned64.
  const struct {
    std::u16string text;
    NumberDisplay display;
    WidgetValue value;
  } cases[] = {
      {u"1f", kHex, 31},
      {u"1g", kHex, {}},
      {u"FFFFFFFFFFFFFFFF", kHex, UINT64_MAX},
      {u"10000000000000000", kHex, {}},
      {u" -12", kSigned, -12},
      {u"", kSigned, 0},
      {u"-9223372036854775808", kSigned, INT64_MIN},
      {u"9223372036854775808", kSigned, {}},
      {u"18446744073709551615", kUnsigned, UINT64_MAX},
      {u"18446744073709551616", kUnsigned, {}},
      {u"-1", kUnsigned, {}},
  };
  for (const auto& [text, display, value] : cases) {
    EXPECT_TRUE(TextToValue(text, Unsigned64, display) == value) << testing::PrintToString(text);
  }
}

TEST(ValueText, CountsTheSignButNoDigitForZero) {
  EXPECT_EQ(NumberDigitCount(0, kSigned, Signed8), 0u);
  // The cast leaves the byte 0x88, which Signed8 reads back as -120: three digits and the sign.
  EXPECT_EQ(NumberDigitCount(static_cast<uint8_t>(-120), kSigned, Signed8), 4u);
  EXPECT_EQ(NumberDigitCount(255, kHex, Unsigned8), 2u);
}

}  // namespace
