#include "engine/boot_options/option_variables.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/unicode_collation.h"

namespace {

constexpr std::u16string_view kNumberPattern = u"[0-9a-f][0-9a-f][0-9a-f][0-9a-f]";
constexpr size_t kNumberLength = 4;

// In the order of their bits in the key data.
constexpr uint32_t kModifiers[] = {kEitherShift, kEitherControl,       kEitherAlt,
                                   kEitherLogo,  EFI_MENU_KEY_PRESSED, EFI_SYS_REQ_PRESSED};

}  // namespace

std::optional<LOAD_OPTION> ParseLoadOption(ByteView variable) {
  ByteReader in(variable);
  const uint32_t attributes = in.U32();
  const uint16_t pathSize = in.U16();
  std::u16string description = in.Utf16Z();
  const ByteView path = in.Bytes(pathSize);
  if (!in.Ok() || !IsValidDevicePath(path)) return std::nullopt;
  return LOAD_OPTION{attributes, std::move(description), path, in.Rest()};
}

std::optional<KEY_OPTION_ENTRY> ParseKeyOption(ByteView variable) {
  ByteReader in(variable);
  KEY_OPTION_ENTRY entry{};
  const uint32_t keyData = in.U32();
  entry.bootOptionCrc = in.U32();
  entry.bootOption = in.U16();
  for (uint32_t keys = keyData >> kKeyDataKeyCountShift; keys > 0; --keys) {
    entry.scanCode |= in.U16();
    entry.unicodeChar |= in.U16();
  }
  if (!in.Ok()) return std::nullopt;

  entry.shiftState = EFI_SHIFT_STATE_VALID;
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    if (keyData & 1u << (kKeyDataFirstModifierBit + i)) entry.shiftState |= kModifiers[i];
  }
  return entry;
}

OPTION_VARIABLE NameOptionVariable(std::u16string_view prefix, uint16_t number) {
  return {number, FormatText(u"%s%04X", prefix, number)};
}

std::vector<OPTION_VARIABLE> SelectOptionVariables(const std::vector<std::u16string>& names,
                                                   std::u16string_view prefix) {
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return {};
  const std::u16string pattern = std::u16string(prefix).append(kNumberPattern);

  std::vector<OPTION_VARIABLE> selected;
  for (const std::u16string& name : names) {
    if (name.size() != prefix.size() + kNumberLength) continue;
    if (!collation->MetaiMatch(collation, name.c_str(), pattern.c_str())) continue;

    const auto number =
        static_cast<uint16_t>(ParseNumber(name.substr(prefix.size()), Radix::Hexadecimal));
    const auto known = std::ranges::find(selected, number, &OPTION_VARIABLE::number);
    if (known == selected.end()) {
      selected.push_back({number, name});
    } else if (name == NameOptionVariable(prefix, number).name) {
      known->name = name;  // the proper spelling is the one that a save rewrites
    }
  }
  return selected;
}
