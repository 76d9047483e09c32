#include "engine/commit/legacy_order.h"

#include <algorithm>
#include <vector>

#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/commit/first_error.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace {

// The devices of one option's group when setup last read or wrote the store.
struct GROUP_BASELINE {
  uint16_t option;
  std::vector<LEGACY_DEVICE> devices;
};

std::vector<GROUP_BASELINE> gGroupBaselines;

const GROUP_BASELINE* FindBaseline(uint16_t option) {
  const auto found = std::ranges::find(gGroupBaselines, option, &GROUP_BASELINE::option);
  return found != gGroupBaselines.end() ? &*found : nullptr;
}

void SetBaseline(uint16_t option, std::vector<LEGACY_DEVICE> devices) {
  std::erase_if(gGroupBaselines, [option](const GROUP_BASELINE& b) { return b.option == option; });
  gGroupBaselines.push_back({option, std::move(devices)});
}

// The device paths of `DisabledDevs`, and whatever follows them that is no path.
class DISABLED_DEVICE_LIST {
 public:
  DISABLED_DEVICE_LIST() : stored_(ReadVariable(u"DisabledDevs", kBootManagerVariableGuid)) {
    ByteView rest = stored_.View();
    while (const size_t size = MeasureDevicePath(rest)) {
      paths_.push_back(rest.first(size));
      rest = rest.subspan(size);
    }
    rest_ = rest;
  }

  void List(ByteView path, bool disabled) {
    if (path.empty()) return;
    const auto listed = [path](ByteView p) { return SameBytes(p, path); };
    if (!disabled) std::erase_if(paths_, listed);
    if (disabled && std::ranges::none_of(paths_, listed)) paths_.push_back(path);
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes;
    for (const ByteView path : paths_) bytes.insert(bytes.end(), path.begin(), path.end());
    bytes.insert(bytes.end(), rest_.begin(), rest_.end());
    return bytes;
  }

  ByteView Stored() const { return stored_.View(); }

 private:
  Buffer stored_;
  std::vector<ByteView> paths_;
  ByteView rest_;
};

// An edited group, and the stored group that takes the edit.
struct GROUP_EDIT {
  const BOOT_OPTION* option;
  std::vector<LEGACY_DEVICE> edited;
  LEGACY_GROUP* stored;
};

// The edits of the groups that the user changed. A stored value that cannot be read whole takes
// none of them.
std::vector<GROUP_EDIT> CollectGroupEdits(LEGACY_DEV_ORDER& stored, FirstError& result) {
  std::vector<GROUP_EDIT> edits;
  std::vector<const LEGACY_GROUP*> taken;
  for (const BOOT_OPTION& option : gBootOptions) {
    const GROUP_BASELINE* baseline = FindBaseline(option.number);
    const std::optional<LEGACY_GROUP> group = ReadCachedBbsGroup(option);
    if (!baseline || !group) continue;
    std::vector<LEGACY_DEVICE> edited = ReadCachedBbsDevices(option, *group);
    if (edited == baseline->devices) continue;
    if (stored.malformed) {
      result.Note(EFI_VOLUME_CORRUPTED);
      continue;
    }
    // When the group's drives went meanwhile, the change went with them.
    LEGACY_GROUP* target = FindGroupOfDevices(stored.groups, option, group->type, taken);
    if (!target) continue;
    taken.push_back(target);
    edits.push_back({&option, std::move(edited), target});
  }
  return edits;
}

}  // namespace

void RenewLegacyGroupsBaseline() {
  gGroupBaselines = {};
  for (const BOOT_OPTION& option : gBootOptions) {
    if (const std::optional<LEGACY_GROUP> group = ReadCachedBbsGroup(option)) {
      SetBaseline(option.number, ReadCachedBbsDevices(option, *group));
    }
  }
}

void FreeLegacyGroupsBaseline() { gGroupBaselines = {}; }

EFI_STATUS SaveLegacyDevOrder() {
  if (!gVariableCache.Entry(kLegacyDevOrderVariable)) return EFI_SUCCESS;
  uint32_t attributes = 0;
  const Buffer stored = ReadStoredLegacyDevOrder(&attributes);
  LEGACY_DEV_ORDER groups = ParseLegacyDevOrder(stored.View());
  FirstError result;
  const std::vector<GROUP_EDIT> edits = CollectGroupEdits(groups, result);
  if (edits.empty()) return result.Status();

  Buffer order = Buffer::Copy(stored.View());
  if (order.size() != stored.size()) return EFI_OUT_OF_RESOURCES;
  const std::optional<BBS_INFO> bbs = GetBbsInfo();
  DISABLED_DEVICE_LIST disabled;
  std::vector<const GROUP_EDIT*> applied;
  for (const GROUP_EDIT& edit : edits) {
    const std::vector<LEGACY_DEVICE> devices =
        ArrangeLegacyDevices(ReadLegacyDevices(*edit.stored), edit.edited);
    if (devices.size() != edit.stored->entries.size()) {
      result.Note(EFI_VOLUME_CORRUPTED);
      continue;
    }
    edit.stored->entries = MakeLegacyEntries(devices);
    StoreLegacyGroupEntries(order.Span(), *edit.stored);
    for (const auto& [index, isDisabled] : devices) {
      disabled.List(bbs ? bbs->DevicePath(index) : ByteView{}, isDisabled);
    }
    applied.push_back(&edit);
  }

  if (!SameBytes(order.View(), stored.View())) {
    const EFI_STATUS status =
        WriteVariable(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, attributes, order.View());
    // The devices stay listed as the stored groups have them.
    if (IsError(status)) {
      result.Note(status);
      return result.Status();
    }
    SignalProtocolEvent(kBootOrderChangedEventGuid);
  }
  const std::vector<uint8_t> list = disabled.Bytes();
  if (!SameBytes(list, disabled.Stored())) {
    const EFI_STATUS status =
        WriteVariable(u"DisabledDevs", kBootManagerVariableGuid, kStoredVariable, list);
    // The next save tries again.
    if (IsError(status)) {
      result.Note(status);
      return result.Status();
    }
  }
  for (const GROUP_EDIT* edit : applied) SetBaseline(edit->option->number, edit->edited);
  return result.Status();
}
