// Small operations on UTF-16 and ASCII text that std::u16string lacks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr char16_t ToUpperCase(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }
std::u16string ToUpperCase(std::u16string text);  // Of the letters a to z only.

constexpr std::optional<uint8_t> HexDigitValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  c = ToUpperCase(c);
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return std::nullopt;
}

// Bytes from 0x80 on become 0xFF80 and above.
std::u16string AsciiToWide(std::string_view text);
// Keeps the low byte of each character.
std::string WideToAscii(std::u16string_view text);

std::u16string TrimTrailingBlanks(std::u16string_view text);

// Fills a fixed field: as much of the text as leaves room for a terminator, then zeros.
void CopyToField(std::span<char16_t> field, std::u16string_view text);

enum class Radix { Decimal = 10, Hexadecimal = 16, SignedDecimal = 32 };

// Stops at the first character that is not a digit.
uint64_t ParseNumber(std::u16string_view text, Radix radix);

// The text's last colour sequence, from its ESC '[' through its 'm'; empty when it has none.
std::u16string_view GetColorEscapeSequence(std::u16string_view text);

// Removes the colour sequences, also those whose ESC is spelled out as "\x1b".
std::u16string StripColorEscapes(std::u16string_view text);
