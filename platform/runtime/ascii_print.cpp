#include "platform/runtime/ascii_print.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kWarningNames[] = {
    "Success",
    "Warning Unknown Glyph",
    "Warning Delete Failure",
    "Warning Write Failure",
    "Warning Buffer Too Small",
};

// From error 1 on.
constexpr std::string_view kErrorNames[] = {
    "Load Error",           "Invalid Parameter",  "Unsupported",
    "Bad Buffer Size",      "Buffer Too Small",   "Not Ready",
    "Device Error",         "Write Protected",    "Out of Resources",
    "Volume Corrupt",       "Volume Full",        "No Media",
    "Media changed",        "Not Found",          "Access Denied",
    "No Response",          "No mapping",         "Time out",
    "Not started",          "Already started",    "Aborted",
    "ICMP Error",           "TFTP Error",         "Protocol Error",
    "Incompatible Version", "Security Violation", "CRC Error",
    "End of Media",         "Reserved (29)",      "Reserved (30)",
    "End of File",          "Invalid Language",   "Compromised Data",
};

struct CONVERSION {
  bool leftAligned = false;
  bool zeroPadded = false;
  bool grouped = false;
  bool wide = false;
  char positiveSign = 0;
  size_t width = 0;
  std::optional<size_t> precision;
  char kind = 0;
};

CONVERSION ParseConversion(std::string_view& format, FormatArguments& arguments) {
  CONVERSION conversion;
  while (!format.empty() && conversion.kind == 0) {
    const char c = format.front();
    format.remove_prefix(1);
    size_t& count = conversion.precision ? *conversion.precision : conversion.width;
    if (c == '-') {
      conversion.leftAligned = true;
    } else if (c == '+' || c == ' ') {
      conversion.positiveSign = std::max(conversion.positiveSign, c);
    } else if (c == ',') {
      conversion.grouped = true;
    } else if (c == 'l' || c == 'L') {
      conversion.wide = true;
    } else if (c == '.') {
      conversion.precision = 0;
    } else if (c == '*') {
      count = TakeArgument(arguments).Number();
    } else if (c == '0' && count == 0 && !conversion.precision) {
      conversion.zeroPadded = true;
    } else if (c >= '0' && c <= '9') {
      count = count * 10 + (c - '0');
    } else {
      conversion.kind = c;
    }
  }
  return conversion;
}

std::string NumberText(const CONVERSION& conversion, uint64_t value) {
  const bool decimal = conversion.kind == 'd' || conversion.kind == 'u';
  const bool isSigned = conversion.kind == 'd';
  if (!conversion.wide && conversion.kind != 'p') {
    value = isSigned ? static_cast<uint64_t>(static_cast<int32_t>(value))
                     : static_cast<uint32_t>(value);
  }
  const bool negative = isSigned && static_cast<int64_t>(value) < 0;
  if (negative) value = 0 - value;

  std::string reversed;
  const unsigned base = decimal ? 10 : 16;
  const bool grouped = conversion.grouped && decimal;
  do {
    if (grouped && reversed.size() % 4 == 3) reversed += ',';
    reversed += "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0);

  const char sign = negative ? '-' : isSigned ? conversion.positiveSign : '\0';
  size_t digits = conversion.precision.value_or(0);
  const bool zeroPadded = conversion.zeroPadded || conversion.kind == 'X' || conversion.kind == 'p';
  if (zeroPadded && !grouped && !conversion.leftAligned && !conversion.precision &&
      conversion.width != 0) {
    digits = conversion.width - (sign ? 1 : 0);
  }
  if (reversed.size() < digits) reversed.resize(digits, '0');
  if (sign) reversed += sign;
  return {reversed.rbegin(), reversed.rend()};
}

std::string StringText(const FormatArgument& argument) {
  if (const auto* ascii = argument.As<std::string_view>()) return std::string(*ascii);
  if (const auto* wide = argument.As<std::u16string_view>()) return {wide->begin(), wide->end()};
  return "<null string>";
}

std::string GuidText(const FormatArgument& argument) {
  if (!argument.As<const EFI_GUID*>()) return "<null guid>";
  const EFI_GUID& guid = **argument.As<const EFI_GUID*>();
  const auto& tail = guid.Data4;
  return AsciiPrint("%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                    guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                    tail[7]);
}

std::string TimeText(const FormatArgument& argument) {
  if (!argument.As<const EFI_TIME*>()) return "<null time>";
  const EFI_TIME& time = **argument.As<const EFI_TIME*>();
  return AsciiPrint("%02d/%02d/%04d  %02d:%02d", time.Month, time.Day, time.Year, time.Hour,
                    time.Minute);
}

std::string StatusText(EFI_STATUS status) {
  if (status < std::size(kWarningNames)) return std::string(kWarningNames[status]);
  const uint64_t error = status - EFI_LOAD_ERROR;
  if (error < std::size(kErrorNames)) return std::string(kErrorNames[error]);
  return AsciiPrint("%08X", status);
}

std::string ConvertedText(const CONVERSION& conversion, FormatArguments& arguments) {
  switch (conversion.kind) {
    case 'd':
    case 'u':
    case 'x':
    case 'X':
    case 'p': return NumberText(conversion, TakeArgument(arguments).Number());
    case 'a':
    case 's':
    case 'S':
      return StringText(TakeArgument(arguments)).substr(0, conversion.precision.value_or(SIZE_MAX));
    case 'c': return {static_cast<char>(TakeArgument(arguments).Number())};
    case 'g': return GuidText(TakeArgument(arguments));
    case 't': return TimeText(TakeArgument(arguments));
    case 'r': return StatusText(TakeArgument(arguments).Number());
    case '\0': return {};
    default: return {conversion.kind};
  }
}

}  // namespace

std::string AsciiPrintVa(std::string_view format, FormatArguments arguments) {
  std::string out;
  while (!format.empty()) {
    const char c = format.front();
    format.remove_prefix(1);
    if (c != '%') {
      out += c;
      continue;
    }
    const CONVERSION conversion = ParseConversion(format, arguments);
    const std::string text = ConvertedText(conversion, arguments);
    const std::string padding(conversion.width - std::min(conversion.width, text.size()), ' ');
    out += conversion.leftAligned ? text + padding : padding + text;
  }
  return out;
}
