#include "gui/widgets/widget_value.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/buffer.h"

uint64_t WidgetValue::Number() const {
  const auto* number = std::get_if<uint64_t>(&value_);
  return number ? *number : 0;
}

std::u16string_view WidgetValue::Text() const {
  const auto* text = std::get_if<std::u16string>(&value_);
  return text ? std::u16string_view(*text) : u"";
}

std::span<const uint16_t> WidgetValue::Ids() const {
  if (const auto* ids = std::get_if<IdList>(&value_)) return *ids;
  return {};
}

FRACTION WidgetValue::Fraction() const {
  const auto* fraction = std::get_if<FRACTION>(&value_);
  return fraction ? *fraction : FRACTION{static_cast<uint32_t>(Number())};
}

void WidgetValue::Wipe() {
  if (auto* text = std::get_if<std::u16string>(&value_)) {
    WipeMemory(text->data(), text->size() * sizeof(char16_t));
  }
  value_ = std::monostate{};
}

bool WidgetValue::operator==(const WidgetValue& other) const {
  if (value_.index() != other.value_.index()) return false;
  if (Time()) return std::memcmp(Time(), other.Time(), sizeof(EFI_TIME)) == 0;
  return Number() == other.Number() && Text() == other.Text() && Fraction() == other.Fraction() &&
         std::ranges::equal(Ids(), other.Ids());
}
