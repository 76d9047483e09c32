// The format of `LegacyDevOrder`: a sequence of groups, each a 32-bit BBS device type, a 16-bit
// length that counts itself and the entries, and 16-bit entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/runtime/buffer.h"

// An entry is a BBS table index. In the stored value, a disabled device has this high byte.
inline constexpr uint16_t kLegacyDeviceDisabled = 0xFF00;
inline constexpr uint16_t kLegacyDeviceIndexMask = 0x00FF;

// True for the stored form and for setup's marker alike.
constexpr bool IsDisabledLegacyEntry(uint16_t entry) { return entry > kLegacyDeviceIndexMask; }

inline constexpr size_t kLegacyGroupHeaderSize = 6;

struct LEGACY_GROUP {
  size_t offset = 0;  // where it was found
  size_t size = 0;    // how many bytes it took there
  uint32_t type = 0;
  std::vector<uint16_t> entries;
};

// Nothing unless a whole group lies at `offset`.
std::optional<LEGACY_GROUP> ParseLegacyGroup(ByteView order, size_t offset);

struct LEGACY_DEV_ORDER {
  std::vector<LEGACY_GROUP> groups;
  bool malformed = false;  // something that is no group follows them
};

LEGACY_DEV_ORDER ParseLegacyDevOrder(ByteView order);

void AppendLegacyGroup(std::vector<uint8_t>& order, const LEGACY_GROUP& group);

// Writes the entries of a group back to where it was parsed from.
void StoreLegacyGroupEntries(std::span<uint8_t> order, const LEGACY_GROUP& group);

// A device of a group, whatever form the group is in.
struct LEGACY_DEVICE {
  uint16_t index;
  bool disabled;

  bool operator==(const LEGACY_DEVICE&) const = default;
};

// The group's devices: the enabled ones in its order, then the disabled ones. In setup's copy a
// `marker` stands for no device in particular; the markers are the `known` devices that the group
// does not name otherwise.
std::vector<LEGACY_DEVICE> ReadLegacyDevices(const LEGACY_GROUP& group,
                                             std::optional<uint16_t> marker = std::nullopt,
                                             std::span<const uint16_t> known = {});

// The devices of `group` in the order and the state that `pattern` gives them. Those that
// `pattern` does not name keep their state and follow. No device is added or lost.
std::vector<LEGACY_DEVICE> ArrangeLegacyDevices(std::span<const LEGACY_DEVICE> group,
                                                std::span<const LEGACY_DEVICE> pattern);

// The entries of such a list: a disabled device as `marker` in setup's copy, else in the stored
// form.
std::vector<uint16_t> MakeLegacyEntries(std::span<const LEGACY_DEVICE> devices,
                                        std::optional<uint16_t> marker = std::nullopt);
