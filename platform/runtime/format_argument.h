// One argument of formatted text. It knows its own type, so a format that disagrees with its
// arguments, such as a damaged translation, prints nonsense but never reads through a number.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/uefi/types.h"

class FormatArgument {
 public:
  FormatArgument() = default;

  template <typename T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) FormatArgument(T number)
      : value_(static_cast<uint64_t>(number)) {}

  FormatArgument(const void* address) : value_(uint64_t{reinterpret_cast<uintptr_t>(address)}) {}
  FormatArgument(std::string_view text) : value_(text) {}
  FormatArgument(std::u16string_view text) : value_(text) {}
  FormatArgument(const std::string& text) : value_(std::string_view(text)) {}
  FormatArgument(const std::u16string& text) : value_(std::u16string_view(text)) {}
  FormatArgument(const char* text) {
    if (text) value_ = std::string_view(text);
  }
  FormatArgument(const char16_t* text) {
    if (text) value_ = std::u16string_view(text);
  }
  FormatArgument(const EFI_GUID& guid) : value_(&guid) {}
  FormatArgument(const EFI_TIME& time) : value_(&time) {}

  // Null when the argument is something else.
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&value_);
  }

  uint64_t Number() const { return As<uint64_t>() ? *As<uint64_t>() : 0; }

 private:
  std::variant<std::monostate, uint64_t, std::string_view, std::u16string_view, const EFI_GUID*,
               const EFI_TIME*>
      value_;
};

using FormatArguments = std::span<const FormatArgument>;

// Takes the next argument; when there is none left, one of no type.
inline FormatArgument TakeArgument(FormatArguments& arguments) {
  if (arguments.empty()) return {};
  const FormatArgument next = arguments.front();
  arguments = arguments.subspan(1);
  return next;
}
