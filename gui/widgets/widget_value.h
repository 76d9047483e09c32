// The values that pages hand to widgets and get back from them.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/uefi/types.h"

// How a widget shows its value.
enum class TextStyle : uint8_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16,
  Unsigned32,
  Unsigned64,
  Plain,   // 105
  Option,  // the value is an index into the OPTION_LIST
  CheckBox,
  Date,
  Time,
  Signed8,  // 110
  Signed16,
  Signed32,
  Signed64,
  Password,
  String,  // 115
  ShortTime,
  Caption,  // shown as it is by a picture label
  Order = 202,
};

// Which value data a page builds for a widget.
enum class ValueStyle : uint8_t {
  None = 0,
  Field = 111,  // a 16-bit field of a date, a time or an address
  Length = 201,
  List = 202,
  Signed8 = 204,
  Signed16,
  Signed32,
  Signed64,
  Unsigned8,  // 208
  Unsigned16,
  Unsigned32,
  Unsigned64,
  Progress,
};

// The values are the display flags of a numeric question.
enum class NumberDisplay : uint8_t { Signed = 0x00, Unsigned = 0x10, Hexadecimal = 0x20 };

struct FRACTION {
  uint32_t value = 0;
  uint32_t maximum = 0;  // 0 counts as 100

  bool operator==(const FRACTION&) const = default;
};

using IdList = std::vector<uint16_t>;

// Nothing, a number (also an index or a switch), a text, a date and time, the ids of a list's items
// or a progress bar's fraction. A number is raw bits: the text style gives its width and sign.
class WidgetValue {
 public:
  WidgetValue() = default;
  template <std::integral T>
  WidgetValue(T number) : value_(static_cast<uint64_t>(number)) {}
  WidgetValue(std::u16string text) : value_(std::move(text)) {}
  WidgetValue(std::u16string_view text) : value_(std::u16string(text)) {}
  WidgetValue(const char16_t* text) : value_(std::u16string(text)) {}
  WidgetValue(const EFI_TIME& time) : value_(time) {}
  WidgetValue(IdList ids) : value_(std::move(ids)) {}
  WidgetValue(FRACTION fraction) : value_(fraction) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsNumber() const { return std::holds_alternative<uint64_t>(value_); }
  bool IsText() const { return std::holds_alternative<std::u16string>(value_); }

  // A value of another type reads as zero, empty or null.
  uint64_t Number() const;
  std::u16string_view Text() const;
  const EFI_TIME* Time() const { return std::get_if<EFI_TIME>(&value_); }
  std::span<const uint16_t> Ids() const;
  // A plain number is so many hundredths.
  FRACTION Fraction() const;

  // Empties the value, zeroing a text first: it may be a password.
  void Wipe();

  bool operator==(const WidgetValue& other) const;

 private:
  std::variant<std::monostate, uint64_t, std::u16string, EFI_TIME, IdList, FRACTION> value_;
};

// In characters.
struct LENGTH_RANGE {
  uint16_t minimum = 0;
  uint16_t maximum = 0;
};

// The limits are raw bits like the value: widen them with ReadNumberValue.
struct NUMBER_RANGE {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumberDisplay display = NumberDisplay::Signed;
};

struct OPTION_LIST {
  std::vector<std::u16string> entries;
  // When set, a combo box shows this in place of the chosen entry.
  std::optional<std::u16string> title = {};
};

// What a widget needs to know about its value besides the value itself.
using ValueData = std::variant<std::monostate, LENGTH_RANGE, NUMBER_RANGE, OPTION_LIST>;
