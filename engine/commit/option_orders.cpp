#include "engine/commit/option_orders.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/option_variables.h"
#include "engine/boot_options/order_merge.h"
#include "engine/boot_options/order_slots.h"
#include "engine/commit/first_error.h"
#include "engine/commit/message_boxes.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"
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
  std::vector<uint16_t>& read;           // the edited order as setup read it
  uint32_t orderVariable;
  uint32_t countVariable;
  const char16_t* orderName;
  const char16_t* prefix;
};

std::vector<DELETED_OPTION> gDeletedBootOptions;
std::vector<DELETED_OPTION> gDeletedDriverOptions;
std::vector<uint16_t> gReadBootOrder;
std::vector<uint16_t> gReadDriverOrder;

constexpr OPTION_KIND kBoot{
    gBootOptions,       gBootDisabledMarker,      gDeletedBootOptions, gReadBootOrder,
    kBootOrderVariable, kBootOptionCountVariable, u"BootOrder",        u"Boot"};
constexpr OPTION_KIND kDriver{
    gDriverOptions,       gDriverDisabledMarker,      gDeletedDriverOptions, gReadDriverOrder,
    kDriverOrderVariable, kDriverOptionCountVariable, u"DriverOrder",        u"Driver"};

// A refusal is no failure when the variable holds the value already.
EFI_STATUS Rewrite(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                   ByteView value) {
  const EFI_STATUS status = WriteVariable(name, vendor, attributes, value);
  return IsError(status) && SameBytes(ReadVariable(name, vendor).View(), value) ? EFI_SUCCESS
                                                                                : status;
}

bool Names(std::span<const uint16_t> order, uint16_t number) {
  return std::ranges::count(order, number) != 0;
}

BOOT_OPTION* FindOption(const OPTION_KIND& kind, uint16_t number) {
  const auto found = std::ranges::find(kind.options, number, &BOOT_OPTION::number);
  return found == kind.options.end() ? nullptr : &*found;
}

std::vector<uint16_t> ReadStoredOrder(const OPTION_KIND& kind) {
  return ParseOptionOrder(ReadVariable(kind.orderName, EFI_GLOBAL_VARIABLE).View());
}

// Every option once: those that `order` names, in its order, then the others as `rest` orders them,
// and the rest in list order. Of an edited order, the others are the disabled options, whose
// markers stand last.
std::vector<uint16_t> ListInOrder(const OPTION_KIND& kind, std::span<const uint16_t> order,
                                  std::span<const uint16_t> rest = {}) {
  std::vector<uint16_t> listed;
  const auto add = [&](uint16_t number) {
    if (FindOption(kind, number) && !Names(listed, number)) listed.push_back(number);
  };
  std::ranges::for_each(order, add);
  std::ranges::for_each(rest, add);
  for (const BOOT_OPTION& option : kind.options) add(option.number);
  return listed;
}

// Sets or clears the active bit in what the variable holds now; a variable that has gone since
// setup read it is not made again.
EFI_STATUS SwitchOption(const OPTION_KIND& kind, BOOT_OPTION& option, bool active) {
  const std::u16string name = NameOptionVariable(kind.prefix, option.number).name;
  Buffer value = ReadVariable(name.c_str(), EFI_GLOBAL_VARIABLE);
  const std::optional<LOAD_OPTION> stored = ParseLoadOption(value.View());
  if (!stored) return EFI_SUCCESS;
  const uint32_t attributes =
      active ? stored->attributes | LOAD_OPTION_ACTIVE : stored->attributes & ~LOAD_OPTION_ACTIVE;
  if (attributes != stored->attributes) {
    WriteAt(value.Span(), 0, attributes);
    const EFI_STATUS status =
        Rewrite(name.c_str(), EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, value.View());
    if (IsError(status)) return status;
  }
  option.attributes = attributes;
  return EFI_SUCCESS;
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

// The options take the attributes that their variables now hold.
void TakeStoredAttributes(const OPTION_KIND& kind) {
  for (BOOT_OPTION& option : kind.options) {
    const std::u16string name = NameOptionVariable(kind.prefix, option.number).name;
    const Buffer value = ReadVariable(name.c_str(), EFI_GLOBAL_VARIABLE);
    if (const std::optional<LOAD_OPTION> stored = ParseLoadOption(value.View())) {
      option.attributes = stored->attributes;
    }
  }
}

// The edited order becomes `stored`, laid onto the options that setup lists: each of them once,
// the enabled ones as `stored` orders them and a marker for each disabled one. Numbers of no
// option are left out: those options are loaded at the next boot.
void TakeOrder(const OPTION_KIND& kind, std::span<const uint16_t> stored) {
  std::vector<uint16_t> order = ListInOrder(kind, stored);
  for (uint16_t& number : order) {
    if (FindOption(kind, number)->IsMarkedDisabled()) number = kind.marker;
  }
  MoveMarkedEntriesBack(order, [&kind](uint16_t number) { return number == kind.marker; });
  if (VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(kind.orderVariable)) {
    *entry = Buffer::Copy(BytesOfRange(order));
  }
  kind.read = std::move(order);
}

// As a fresh read would give it.
void TakeStoredOrder(const OPTION_KIND& kind) {
  TakeStoredAttributes(kind);
  TakeOrder(kind, ReadStoredOrder(kind));
}

// The edit cache holds the order as it was loaded from the store.
void TakeLoadedOrder(const OPTION_KIND& kind) {
  // Before the options are loaded there is nothing to lay the order onto.
  if (kind.options.empty()) {
    kind.read = ParseOptionOrder(gVariableCache.View(kind.orderVariable));
    return;
  }
  TakeStoredAttributes(kind);
  TakeOrder(kind, ParseOptionOrder(gVariableCache.View(kind.orderVariable)));
}

// A count is a fact of the machine, which only a deletion changes.
EFI_STATUS StoreCount(uint32_t variable, uint16_t count, bool changed) {
  WriteCount(variable, count);
  return changed ? SetSetupVariable(variable, BytesOf(count)) : EFI_SUCCESS;
}

// What the user changed since setup read the order, applied onto what the store holds now: the
// options deleted, those whose state changed, and the order of all those that setup lists, when
// that changed. Whatever the user left alone is not written, and options that others added or
// deleted meanwhile are left as the store has them.
EFI_STATUS SaveOptions(const OPTION_KIND& kind) {
  const std::vector<uint16_t> edited = ParseOptionOrder(gVariableCache.View(kind.orderVariable));
  if (edited.empty() && kind.deleted.empty()) return EFI_SUCCESS;
  // The disabled options keep the order that they have in the store.
  const std::vector<uint16_t> stored = ReadStoredOrder(kind);
  const std::vector<uint16_t> wanted = ListInOrder(kind, edited, stored);
  const bool reordered = wanted != ListInOrder(kind, kind.read, stored);
  std::vector<BOOT_OPTION*> switched;
  for (BOOT_OPTION& option : kind.options) {
    if (Names(edited, option.number) != Names(kind.read, option.number))
      switched.push_back(&option);
  }
  if (!reordered && switched.empty() && kind.deleted.empty()) return EFI_SUCCESS;

  FirstError result;
  std::vector<uint16_t> removed;
  // An option whose deletion is refused stays as it is, where it is.
  std::erase_if(kind.deleted, [&](const DELETED_OPTION& deleted) {
    const uint16_t number = deleted.option.number;
    const std::u16string name = NameOptionVariable(kind.prefix, number).name;
    const EFI_STATUS status = Rewrite(name.c_str(), EFI_GLOBAL_VARIABLE, 0, {});
    result.Note(status);
    if (!IsError(status)) removed.push_back(number);
    return !IsError(status);
  });
  for (BOOT_OPTION* option : switched) {
    result.Note(SwitchOption(kind, *option, Names(edited, option->number)));
  }

  std::vector<uint16_t> order = stored;
  std::erase_if(order, [&removed](uint16_t number) { return Names(removed, number); });
  if (reordered) {
    std::vector<uint16_t> moved = wanted;
    std::erase_if(moved, [&kind](uint16_t number) { return !IsOptionStored(kind.prefix, number); });
    order = PlaceMovedOptions(order, moved);
  }
  if (order != stored) {
    const EFI_STATUS status =
        Rewrite(kind.orderName, EFI_GLOBAL_VARIABLE, kStoredRuntimeVariable, BytesOfRange(order));
    result.Note(status);
    if (!IsError(status) && kind.orderVariable == kBootOrderVariable) {
      SignalProtocolEvent(kBootOrderChangedEventGuid);
    }
  }

  UndoDeletions(kind);
  TakeStoredOrder(kind);
  const bool deleted = !removed.empty();
  result.Note(StoreCount(kind.countVariable, static_cast<uint16_t>(kind.options.size()), deleted));
  if (kind.orderVariable == kBootOrderVariable) {
    result.Note(StoreCount(kBootEntryCountVariable, GetBootEntryCount(), deleted));
  }
  return result.Status();
}

const OPTION_KIND* KindOfOrder(uint32_t index) {
  if (index == kBootOrderVariable) return &kBoot;
  if (index == kDriverOrderVariable) return &kDriver;
  return nullptr;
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

void RememberReadOrder(uint32_t index) {
  if (const OPTION_KIND* kind = KindOfOrder(index)) {
    kind->read = ParseOptionOrder(gVariableCache.View(index));
  }
}

void TakeLoadedOrder(uint32_t index) {
  if (const OPTION_KIND* kind = KindOfOrder(index)) TakeLoadedOrder(*kind);
}

void TakeLoadedOrders() {
  TakeLoadedOrder(kBoot);
  TakeLoadedOrder(kDriver);
}

std::vector<uint16_t> ListDisabledOptions(uint32_t index) {
  const OPTION_KIND* kind = KindOfOrder(index);
  const std::vector<uint16_t> edited = ParseOptionOrder(gVariableCache.View(index));
  std::vector<uint16_t> disabled;
  if (!kind || edited.empty()) return disabled;
  for (const BOOT_OPTION& option : kind->options) {
    if (!Names(edited, option.number)) disabled.push_back(option.number);
  }
  return disabled;
}

std::optional<Buffer> MakeDefaultOrder(uint32_t index, ByteView defaults,
                                       std::span<const uint16_t> disabled) {
  const OPTION_KIND* kind = KindOfOrder(index);
  const VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(index);
  if (!kind || !entry) return std::nullopt;
  std::vector<uint16_t> order;
  const auto add = [&](uint16_t number) {
    if (FindOption(*kind, number) && !Names(order, number) && !Names(disabled, number)) {
      order.push_back(number);
    }
  };
  std::ranges::for_each(ParseOptionOrder(defaults), add);
  // A kept order's markers do not say which options were disabled, and an option disabled then
  // cannot be told from one that came since: the options that it leaves out keep their state.
  std::ranges::for_each(ParseOptionOrder(entry->View()), add);
  order.resize(kind->options.size(), kind->marker);
  Buffer laid = Buffer::Copy(BytesOfRange(order));
  if (!laid && !order.empty()) return std::nullopt;
  return laid;
}

void ApplyDefaultOrder(uint32_t index, ByteView defaults) {
  std::optional<Buffer> order = MakeDefaultOrder(index, defaults);
  if (order) *gVariableCache.Entry(index) = std::move(*order);
}
