#include "engine/boot_options/boot_options.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/boot_media.h"
#include "engine/boot_options/key_options.h"
#include "engine/boot_options/option_variables.h"
#include "engine/boot_options/order_slots.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/boot_variables.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/variables.h"

namespace {

constexpr uint16_t kHighestOptionNumber = 0xFFFF;

}  // namespace

std::vector<BOOT_OPTION> gBootOptions;
std::vector<BOOT_OPTION> gDriverOptions;
uint16_t gBootDisabledMarker = kHighestOptionNumber;
uint16_t gDriverDisabledMarker = kHighestOptionNumber;
BOOT_OPTION* gCurrentBbsGroup = nullptr;

namespace {

using OptionList = std::vector<BOOT_OPTION>;

BOOT_OPTION* FindOption(OptionList& options, uint16_t number) {
  const auto found = std::ranges::find(options, number, &BOOT_OPTION::number);
  return found == options.end() ? nullptr : &*found;
}

// Skips what is missing or malformed. False when memory ran out.
bool LoadOptions(const std::vector<OPTION_VARIABLE>& variables, OptionList& options) {
  for (const OPTION_VARIABLE& variable : variables) {
    const Buffer value = ReadVariable(variable.name.c_str(), EFI_GLOBAL_VARIABLE);
    auto parsed = ParseLoadOption(value.View());
    if (!parsed) continue;

    BOOT_OPTION option;
    option.number = variable.number;
    option.attributes = parsed->attributes;
    option.description = std::move(parsed->description);
    option.filePathList = Buffer::Copy(parsed->filePathList);
    option.optionalData = Buffer::Copy(parsed->optionalData);
    if (!option.filePathList || option.optionalData.size() != parsed->optionalData.size()) {
      return false;
    }
    options.push_back(std::move(option));
  }
  return true;
}

bool LoadBootOptionVariables(const std::vector<OPTION_VARIABLE>& variables) {
  if (!LoadOptions(variables, gBootOptions)) return false;
  for (BOOT_OPTION& option : gBootOptions) {
    const std::u16string size = GetMediaSizeText(option.Path());
    if (!size.empty()) option.description = TrimTrailingBlanks(option.description) + size;
  }
  return true;
}

uint16_t FindUnusedNumber(OptionList& options) {
  uint16_t number = kHighestOptionNumber;
  while (number > 0 && FindOption(options, number)) --number;
  return number;
}

// Every option once: the active ones as the variable lists them, the other active ones, the rest.
void RebuildOrder(const char16_t* variable, OptionList& options) {
  std::vector<uint16_t> order;
  const auto add = [&order](const BOOT_OPTION& option) {
    if (std::ranges::count(order, option.number) == 0) order.push_back(option.number);
  };
  for (uint16_t number : ParseOptionOrder(ReadVariable(variable, EFI_GLOBAL_VARIABLE).View())) {
    const BOOT_OPTION* option = FindOption(options, number);
    if (option && option->IsActive()) add(*option);
  }
  for (const BOOT_OPTION& option : options) {
    if (option.IsActive()) add(option);
  }
  std::ranges::for_each(options, add);

  MoveMarkedEntriesBack(order, [&](uint16_t n) { return !FindOption(options, n)->IsShown(); });
  WriteVariable(variable, EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, BytesOfRange(order));
}

void PublishCount(const char16_t* variable, const EFI_GUID& vendor, const OptionList& options) {
  WriteVariable(variable, vendor, kVolatileVariable,
                BytesOf(static_cast<uint16_t>(options.size())));
}

void RebuildBootOrder() {
  RebuildOrder(u"BootOrder", gBootOptions);
  BuildLegacyDeviceGroups();
  RefreshVariableCacheEntry(kBootOrderVariable);
  RefreshVariableCacheEntry(kLegacyDevOrderVariable);
  PublishCount(u"BootManager", kBootManagerVariableGuid, gBootOptions);
  PublishBootEntryCount();
}

void RebuildDriverOrder() {
  RebuildOrder(u"DriverOrder", gDriverOptions);
  PublishCount(u"DriverManager", kDriverManagerVariableGuid, gDriverOptions);
  RefreshVariableCacheEntry(kDriverOrderVariable);
}

// A delegated boot is a fast one: it needs the first option only, and changes nothing.
bool LoadFirstBootOption() {
  const std::vector<uint16_t> order = ReadCachedBootOrder();
  return order.empty() || LoadBootOptionVariables({NameOptionVariable(u"Boot", order.front())});
}

bool LoadAllOptions() {
  const std::vector<std::u16string> names = ListVariableNames(EFI_GLOBAL_VARIABLE);
  if (!LoadBootOptionVariables(SelectOptionVariables(names, u"Boot"))) return false;
  if (!LoadOptions(SelectOptionVariables(names, u"Driver"), gDriverOptions)) return false;
  LoadKeyOptions(names);

  gBootDisabledMarker = FindUnusedNumber(gBootOptions);
  gDriverDisabledMarker = FindUnusedNumber(gDriverOptions);
  RebuildBootOrder();
  RebuildDriverOrder();
  return true;
}

}  // namespace

bool BOOT_OPTION::IsBbs() const { return StartsWithNode(Path(), PathNode::Bbs); }

uint16_t BOOT_OPTION::BbsDeviceType() const {
  return ReadAt<uint16_t>(Path(), sizeof(EFI_DEVICE_PATH_PROTOCOL));
}

EFI_STATUS LoadBootOptions() {
  gBootDisabledMarker = gDriverDisabledMarker = kHighestOptionNumber;
  gCurrentBbsGroup = nullptr;
  gBootOptions.clear();
  gDriverOptions.clear();
  gKeyOptions.clear();
  if (!LocateUnicodeCollation()) return EFI_NOT_FOUND;

  const auto flow = ReadVariableAs<BootFlow>(kBootFlowVariable, UVO_BOOT_FLOW_VARIABLE_GUID);
  const bool loaded = flow == BootFlow::Delegated ? LoadFirstBootOption() : LoadAllOptions();
  return loaded ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

BOOT_OPTION* BootOptionByNumber(uint16_t number) { return FindOption(gBootOptions, number); }

BOOT_OPTION* DriverOptionByNumber(uint16_t number) { return FindOption(gDriverOptions, number); }

std::u16string GetBootOptionName(const BOOT_OPTION& option) {
  return option.IsBbs() ? GetBbsGroupName(option) : option.description;
}

std::vector<uint16_t> ParseOptionOrder(ByteView value) {
  std::vector<uint16_t> order;
  for (ByteReader in(value); in.Remaining() >= sizeof(uint16_t);) order.push_back(in.U16());
  return order;
}

std::vector<uint16_t> ReadStoredBootOrder() {
  return ParseOptionOrder(ReadVariable(u"BootOrder", EFI_GLOBAL_VARIABLE).View());
}

std::vector<uint16_t> ReadCachedBootOrder() {
  return ParseOptionOrder(GetVariableOrCache(kBootOrderVariable).View());
}
