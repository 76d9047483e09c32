// The groups of legacy devices behind the BBS boot options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/legacy_dev_order.h"
#include "platform/runtime/buffer.h"

// Gives each BBS option its group and devices, and rewrites `LegacyDevOrder` and `BootOrder` to
// agree with each other.
EFI_STATUS BuildLegacyDeviceGroups();

// For loading defaults: a copy of the edited `LegacyDevOrder` in which each option's group has its
// devices in the order and the state that the group of `defaults` with those devices gives them.
// The groups keep their places and their devices, so the options' group offsets hold. Empty when
// there is nothing to edit.
Buffer ApplyLegacyGroupDefaults(ByteView defaults);

// The devices of an option's group as setup's copy has them.
std::vector<LEGACY_DEVICE> ReadCachedBbsDevices(const BOOT_OPTION& option,
                                                const LEGACY_GROUP& group);

// The first group of `groups` that is not taken, is of the type and holds one of the option's
// devices.
LEGACY_GROUP* FindGroupOfDevices(std::span<LEGACY_GROUP> groups, const BOOT_OPTION& option,
                                 uint32_t type, std::span<const LEGACY_GROUP* const> taken = {});

Buffer ReadStoredLegacyDevOrder(uint32_t* attributes = nullptr);

// The option's group in the `LegacyDevOrder` that setup is editing.
std::optional<LEGACY_GROUP> ReadCachedBbsGroup(const BOOT_OPTION& option);

// The name of the group's first device; empty when the group cannot be read.
std::u16string GetBbsGroupName(const BOOT_OPTION& option);

// Makes the n-th BBS option `gCurrentBbsGroup`.
void SelectBbsGroup(size_t n);
// Tells the forms how many devices that group has.
void PublishBbsDeviceCount();

// A copy of the whole edited `LegacyDevOrder` in which `value` was chosen for the slot of
// `gCurrentBbsGroup` at byte `offset`. Empty when there is no such slot.
Buffer UpdateBbsGroupOrder(uint16_t value, size_t offset);

// The value to choose for the slot at byte `offset` so as to move its device up or down.
std::optional<uint16_t> GetBbsGroupNeighbour(size_t offset, bool up);
