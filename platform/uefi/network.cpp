#include "platform/uefi/network.h"

#include "platform/runtime/ascii_print.h"
#include "platform/runtime/ascii_scan.h"

std::string FormatIpv4Address(EFI_IPv4_ADDRESS address) {
  const auto& part = address.Addr;
  return AsciiPrint("%d.%d.%d.%d", part[0], part[1], part[2], part[3]);
}

std::optional<EFI_IPv4_ADDRESS> ParseIpv4Address(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n";
  text = SkipAny(text, kWhiteSpace);
  EFI_IPv4_ADDRESS address{};
  std::string_view separator;
  for (uint8_t& part : address.Addr) {
    if (!TakePrefix(text, std::exchange(separator, "."))) return std::nullopt;
    const auto number = TakeDecimal(text);
    if (!number || *number > UINT8_MAX) return std::nullopt;
    part = *number;
  }
  if (!text.empty() && kWhiteSpace.find(text.front()) == kWhiteSpace.npos) return std::nullopt;
  return address;
}
