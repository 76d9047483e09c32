#include "engine/boot_options/key_options.h"

#include "engine/boot_options/option_variables.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"

std::vector<KEY_OPTION_ENTRY> gKeyOptions;

namespace {

constexpr char16_t kBootOptionSupport[] = u"BootOptionSupport";

// 0 when there is no such option.
uint32_t GetBootOptionCrc(uint16_t number) {
  const Buffer option =
      ReadVariable(NameOptionVariable(u"Boot", number).name.c_str(), EFI_GLOBAL_VARIABLE);
  uint32_t crc = 0;
  if (option) gBS->CalculateCrc32(option.data(), option.size(), &crc);
  return crc;
}

void AddKeyOption(const std::u16string& name) {
  const auto key = ParseKeyOption(ReadVariable(name.c_str(), EFI_GLOBAL_VARIABLE).View());
  if (key && key->bootOptionCrc != 0 && key->bootOptionCrc == GetBootOptionCrc(key->bootOption)) {
    gKeyOptions.push_back(*key);
  }
}

}  // namespace

void LoadKeyOptions(const std::vector<std::u16string>& names) {
  gKeyOptions.clear();
  for (const OPTION_VARIABLE& variable : SelectOptionVariables(names, u"Key")) {
    AddKeyOption(variable.name);
  }
}

void BuildKeyOptionList() {
  uint32_t attributes = 0;
  const auto stored =
      ReadVariableAs<uint32_t>(kBootOptionSupport, EFI_GLOBAL_VARIABLE, &attributes);
  const uint32_t support = stored.value_or(0) | EFI_BOOT_OPTION_SUPPORT_KEY;
  WriteVariable(kBootOptionSupport, EFI_GLOBAL_VARIABLE,
                stored ? attributes : kVolatileRuntimeVariable, BytesOf(support));
  LoadKeyOptions(ListVariableNames(EFI_GLOBAL_VARIABLE));
}
