// The groups of legacy devices behind the BBS boot options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/legacy_dev_order.h"
#include "platform/runtime/buffer.h"

// Gives each BBS option its group and devices, and rewrites `LegacyDevOrder` and `BootOrder` to
// agree with each other.
EFI_STATUS BuildLegacyDeviceGroups();

// For loading defaults: a copy of `defaults` with its groups in the stored boot order. The
// options' group offsets then refer to that copy. Empty when it cannot be made.
Buffer OrderLegacyGroupsByBootOrder(ByteView defaults);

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
