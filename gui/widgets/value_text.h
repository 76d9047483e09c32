// Conversions between a widget's value and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/widgets/widget_value.h"

bool IsNumberStyle(TextStyle style);
bool IsSignedStyle(TextStyle style);

// Cuts raw bits to the style's width and extends them by its sign. Other styles leave them alone.
uint64_t ReadNumberValue(uint64_t bits, TextStyle style);

// Empty for a style without a text form and for a value that is not of the style's type.
std::u16string ValueToText(const WidgetValue& value, TextStyle style,
                           NumberDisplay display = NumberDisplay::Signed);
std::u16string NumberToText(uint64_t bits, TextStyle style, NumberDisplay display);
// "HH:MM:SS" for TextStyle::Time, "HH:MM" for TextStyle::ShortTime, else empty.
std::u16string TimeToText(const EFI_TIME& time, TextStyle style);
std::u16string Int64ToDecimalString(int64_t value);

// A 64-bit number (not cut to the style's width) or a copy of the text. Empty when a number does
// not parse or overflows, and for the styles that cannot be typed. An empty text is the number 0.
WidgetValue TextToValue(std::u16string_view text, TextStyle style, NumberDisplay display);
std::optional<uint64_t> HexTextToValue(std::u16string_view text);

// The characters of the number's text, its sign included; 0 for the number 0.
size_t NumberDigitCount(uint64_t bits, NumberDisplay display, TextStyle style);
