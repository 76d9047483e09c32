#include "engine/base/format_text.h"

#include <algorithm>

#include "engine/base/text.h"

namespace {

// Wider than any screen: a width comes from a format, and formats come from string packages.
constexpr size_t kWidestNumber = 256;

constexpr std::string_view kSuccessNames[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH",
                                              "EFI_WARN_DELETE_FAILURE", "EFI_WARN_WRITE_FAILURE",
                                              "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr std::string_view kOemWarningNames[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                                 "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr std::string_view kErrorNames[] = {
    "EFI_LOAD_ERROR",           "EFI_INVALID_PARAMETER",  "EFI_UNSUPPORTED",
    "EFI_BAD_BUFFER_SIZE",      "EFI_BUFFER_TOO_SMALL",   "EFI_NOT_READY",
    "EFI_DEVICE_ERROR",         "EFI_WRITE_PROTECTED",    "EFI_OUT_OF_RESOURCES",
    "EFI_VOLUME_CORRUPTED",     "EFI_VOLUME_FULL",        "EFI_NO_MEDIA",
    "EFI_MEDIA_CHANGED",        "EFI_NOT_FOUND",          "EFI_ACCESS_DENIED",
    "EFI_NO_RESPONSE",          "EFI_NO_MAPPING",         "EFI_TIMEOUT",
    "EFI_NOT_STARTED",          "EFI_ALREADY_STARTED",    "EFI_ABORTED",
    "EFI_ICMP_ERROR",           "EFI_TFTP_ERROR",         "EFI_PROTOCOL_ERROR",
    "EFI_INCOMPATIBLE_VERSION", "EFI_SECURITY_VIOLATION", "EFI_CRC_ERROR",
    "EFI_END_OF_MEDIA",         "EFI_UNDEFINED_29",       "EFI_UNDEFINED_30"};
constexpr std::string_view kOemErrorNames[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                               "EFI_NOT_AVAILABLE_YET"};
constexpr std::string_view kDatabaseErrorNames[] = {"EFI_DBE_EOF", "EFI_DBE_BOF"};

constexpr EFI_STATUS kDatabaseBit = kErrorBit >> 1;
constexpr EFI_STATUS kOemBit = kErrorBit >> 2;

constexpr struct {
  EFI_STATUS first;
  std::span<const std::string_view> names;
} kStatusRanges[] = {
    {EFI_SUCCESS, kSuccessNames},
    {kOemBit, kOemWarningNames},
    {EFI_LOAD_ERROR, kErrorNames},
    {kErrorBit | kOemBit, kOemErrorNames},
    {kErrorBit | kDatabaseBit | kOemBit, kOemErrorNames},
    {kErrorBit | kDatabaseBit | 1, kDatabaseErrorNames},
};

struct CONVERSION {
  char16_t pad = u' ';
  size_t width = 0;
  bool wide = false;
  char16_t kind = 0;
};

bool TakePrefix(std::u16string_view& format, char16_t c) {
  if (!format.starts_with(c)) return false;
  format.remove_prefix(1);
  return true;
}

CONVERSION ParseConversion(std::u16string_view& format, FormatArguments& arguments) {
  CONVERSION conversion;
  if (TakePrefix(format, u'0')) conversion.pad = u'0';
  if (TakePrefix(format, u'*')) {
    conversion.width = static_cast<uint32_t>(TakeArgument(arguments).Number());
  } else {
    conversion.width = ParseNumber(format, Radix::Decimal);
    while (!format.empty() && IsDigit(format.front())) format.remove_prefix(1);
  }
  conversion.width = std::min(conversion.width, kWidestNumber);
  conversion.wide = TakePrefix(format, u'l');
  if (!format.empty()) {
    conversion.kind = format.front();
    format.remove_prefix(1);
  }
  return conversion;
}

std::u16string FormatNumberDigits(const CONVERSION& conversion, uint64_t value) {
  const bool decimal = conversion.kind == u'd' || conversion.kind == u'i';
  if (!conversion.wide) {
    value =
        decimal ? static_cast<uint64_t>(static_cast<int32_t>(value)) : static_cast<uint32_t>(value);
  }
  const bool negative = decimal && static_cast<int64_t>(value) < 0;
  if (negative) value = 0 - value;

  const char16_t* digits = conversion.kind == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
  const unsigned base = decimal ? 10 : 16;
  std::u16string reversed;
  do {
    reversed += digits[value % base];
    value /= base;
  } while (value != 0);
  if (negative) reversed += u'-';
  if (reversed.size() < conversion.width) reversed.resize(conversion.width, conversion.pad);
  return {reversed.rbegin(), reversed.rend()};
}

std::u16string StringText(const FormatArgument& argument) {
  if (const auto* wide = argument.As<std::u16string_view>()) return std::u16string(*wide);
  if (const auto* ascii = argument.As<std::string_view>()) return AsciiToWide(*ascii);
  return {};
}

std::u16string GuidText(const FormatArgument& argument) {
  if (!argument.As<const EFI_GUID*>()) return {};
  const EFI_GUID& guid = **argument.As<const EFI_GUID*>();
  std::u16string text = FormatText(u"%08x-%04x-%04x-", guid.Data1, guid.Data2, guid.Data3);
  for (size_t i = 0; i < guid.Data4.size(); ++i)
    text += FormatText(i == 2 ? u"-%02x" : u"%02x", guid.Data4[i]);
  return text;
}

std::u16string StatusText(EFI_STATUS status) {
  const std::string_view name = LookUpStatusName(status);
  return name.empty() ? FormatText(u"Status Code(%X)", status) : AsciiToWide(name);
}

std::u16string ConvertedText(const CONVERSION& conversion, FormatArguments& arguments) {
  if (conversion.kind == 0) return {};
  if (std::u16string_view(u"dixX").find(conversion.kind) != std::u16string_view::npos) {
    return FormatNumberDigits(conversion, TakeArgument(arguments).Number());
  }
  if (conversion.wide) return {conversion.kind};
  switch (conversion.kind) {
    case u's':
    case u'S':
    case u'a': return StringText(TakeArgument(arguments));
    case u'c': return {static_cast<char16_t>(TakeArgument(arguments).Number())};
    case u'g': return GuidText(TakeArgument(arguments));
    case u'G': return ToUpperCase(GuidText(TakeArgument(arguments)));
    case u'r': return StatusText(TakeArgument(arguments).Number());
    default: return {conversion.kind};
  }
}

}  // namespace

std::u16string FormatTextVa(std::u16string_view format, FormatArguments arguments) {
  std::u16string out;
  while (!format.empty()) {
    if (TakePrefix(format, u'%')) {
      const CONVERSION conversion = ParseConversion(format, arguments);
      out += ConvertedText(conversion, arguments);
    } else {
      out += format.front();
      format.remove_prefix(1);
    }
  }
  return out;
}

std::string_view LookUpStatusName(EFI_STATUS status) {
  for (const auto& range : kStatusRanges) {
    if (status - range.first < range.names.size()) return range.names[status - range.first];
  }
  return {};
}
