#include "engine/commit/option_orders.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/commit/first_error.h"
#include "engine/commit/message_boxes.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/post_services.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace {

struct DELETED_OPTION {
  size_t position;
  BOOT_OPTION option;
};

// All that tells the boot options from the driver options.
struct OPTION_KIND {
  std::vector<BOOT_OPTION>& options;
  const uint16_t& marker;
  std::vector<DELETED_OPTION>& deleted;  // and not yet saved
  uint32_t orderVariable;
  uint32_t countVariable;
  const char16_t* orderName;
  const char16_t* nameFormat;
};

std::vector<DELETED_OPTION> gDeletedBootOptions;
std::vector<DELETED_OPTION> gDeletedDriverOptions;

constexpr OPTION_KIND kBoot{gBootOptions,       gBootDisabledMarker,      gDeletedBootOptions,
                            kBootOrderVariable, kBootOptionCountVariable, u"BootOrder",
                            u"Boot%04X"};
constexpr OPTION_KIND kDriver{
    gDriverOptions,       gDriverDisabledMarker,      gDeletedDriverOptions,
    kDriverOrderVariable, kDriverOptionCountVariable, u"DriverOrder",
    u"Driver%04X"};

// A refusal is no failure when the variable holds the value already.
EFI_STATUS Rewrite(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                   ByteView value) {
  const EFI_STATUS status = WriteVariable(name, vendor, attributes, value);
  return IsError(status) && SameBytes(ReadVariable(name, vendor).View(), value) ? EFI_SUCCESS
                                                                                : status;
}

EFI_STATUS SaveOptionAttributes(const OPTION_KIND& kind, const BOOT_OPTION& option) {
  const std::u16string name = FormatText(kind.nameFormat, option.number);
  Buffer value = ReadVariable(name.c_str(), EFI_GLOBAL_VARIABLE);
  if (!WriteAt(value.Span(), 0, option.attributes)) return EFI_SUCCESS;
  return Rewrite(name.c_str(), EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, value.View());
}

// Each marker stands for the next disabled option; one that has none left is dropped.
std::vector<uint16_t> ReplaceMarkers(const OPTION_KIND& kind, std::span<const uint16_t> edited) {
  std::vector<uint16_t> order;
  auto next = kind.options.begin();
  for (const uint16_t number : edited) {
    if (number != kind.marker) {
      order.push_back(number);
      continue;
    }
    next = std::find_if(next, kind.options.end(), [](const BOOT_OPTION& option) {
      return !option.IsActive() && !option.IsHidden();
    });
    if (next != kind.options.end()) order.push_back(next++->number);
  }
  return order;
}

EFI_STATUS SaveOptions(const OPTION_KIND& kind) {
  std::vector<uint16_t> edited = ParseOptionOrder(gVariableCache.View(kind.orderVariable));
  if (edited.empty() && kind.deleted.empty()) return EFI_SUCCESS;
  FirstError result;
  std::erase_if(kind.deleted, [&](const DELETED_OPTION& deleted) {
    std::erase(edited, deleted.option.number);
    const std::u16string name = FormatText(kind.nameFormat, deleted.option.number);
    const EFI_STATUS status = Rewrite(name.c_str(), EFI_GLOBAL_VARIABLE, 0, {});
    result.Note(status);
    return !IsError(status);
  });
  for (BOOT_OPTION& option : kind.options) {
    if (!option.IsHidden()) {
      option.attributes &= ~LOAD_OPTION_ACTIVE;
      if (std::ranges::count(edited, option.number) != 0) option.attributes |= LOAD_OPTION_ACTIVE;
    }
    result.Note(SaveOptionAttributes(kind, option));
  }
  const std::vector<uint16_t> order = ReplaceMarkers(kind, edited);
  if (kind.orderVariable == kBootOrderVariable && order != ReadStoredBootOrder()) {
    SignalProtocolEvent(kBootOrderChangedEventGuid);
  }
  result.Note(
      Rewrite(kind.orderName, EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, BytesOfRange(order)));
  return result.Status();
}

// gCurrentBbsGroup points into the list of boot options.
template <typename Change>
void ChangeOptionList(Change change) {
  const auto current = gCurrentBbsGroup ? std::optional(gCurrentBbsGroup->number) : std::nullopt;
  change();
  gCurrentBbsGroup = current ? BootOptionByNumber(*current) : nullptr;
}

EFI_STATUS WriteCount(uint32_t variable, uint16_t count) {
  return SetVariableValue(variable, 0, sizeof(count), &count);
}

EFI_STATUS DeleteOption(const OPTION_KIND& kind, uint16_t number) {
  const auto option = std::ranges::find(kind.options, number, &BOOT_OPTION::number);
  std::vector<uint16_t> order = ParseOptionOrder(gVariableCache.View(kind.orderVariable));
  if (option == kind.options.end() || order.empty()) return EFI_NOT_FOUND;
  ChangeOptionList([&] {
    kind.deleted.push_back(
        {static_cast<size_t>(option - kind.options.begin()), std::move(*option)});
    kind.options.erase(option);
  });
  // A disabled option has a marker in place of its number.
  const auto slot =
      std::ranges::find(order, std::ranges::count(order, number) ? number : kind.marker);
  if (slot != order.end()) order.erase(slot);
  order.resize(kind.options.size(), kind.marker);
  *gVariableCache.Entry(kind.orderVariable) = Buffer::Copy(BytesOfRange(order));
  return WriteCount(kind.countVariable, static_cast<uint16_t>(kind.options.size()));
}

void UndoDeletions(const OPTION_KIND& kind) {
  for (; !kind.deleted.empty(); kind.deleted.pop_back()) {
    auto& [position, option] = kind.deleted.back();
    // The options may have been loaded again in the meantime.
    if (std::ranges::count(kind.options, option.number, &BOOT_OPTION::number) != 0) continue;
    ChangeOptionList([&] {
      const auto at = static_cast<ptrdiff_t>(std::min(position, kind.options.size()));
      kind.options.insert(kind.options.begin() + at, std::move(option));
    });
  }
}

}  // namespace

EFI_STATUS SaveBootOptions() { return SaveOptions(kBoot); }

EFI_STATUS SaveDriverOptions() { return SaveOptions(kDriver); }

EFI_STATUS DeleteBootOption(uint16_t number) {
  if (!LocateProtocol<PostServicesProtocol>()) return EFI_NOT_FOUND;
  const BOOT_OPTION* option = BootOptionByNumber(number);
  if (option && option->IsBbs()) return EFI_UNSUPPORTED;
  EFI_STATUS status = DeleteOption(kBoot, number);
  if (!IsError(status)) status = WriteCount(kBootEntryCountVariable, GetBootEntryCount());
  if (IsError(status)) return status;
  return ShowNotice(GetString(StringId::Success), GetString(StringId::BootOptionDeleted));
}

void DeleteDriverOption(uint16_t number) {
  if (IsError(DeleteOption(kDriver, number))) return;
  ShowNotice(GetString(StringId::Success), GetString(StringId::DriverOptionDeleted));
}

void UndoOptionDeletions() {
  UndoDeletions(kBoot);
  UndoDeletions(kDriver);
}
