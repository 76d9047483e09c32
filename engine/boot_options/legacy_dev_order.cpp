#include "engine/boot_options/legacy_dev_order.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"

namespace {

bool Names(std::span<const LEGACY_DEVICE> devices, uint16_t index) {
  return std::ranges::count(devices, index, &LEGACY_DEVICE::index) != 0;
}

}  // namespace

std::optional<LEGACY_GROUP> ParseLegacyGroup(ByteView order, size_t offset) {
  ByteReader in(order);
  in.Skip(offset);
  LEGACY_GROUP group;
  group.type = in.U32();
  const uint16_t length = in.U16();
  if (length < sizeof(length)) return std::nullopt;
  ByteReader entries(in.Bytes(length - sizeof(length)));
  if (!in.Ok()) return std::nullopt;

  group.offset = offset;
  group.size = in.Offset() - offset;
  while (entries.Remaining() >= sizeof(uint16_t)) group.entries.push_back(entries.U16());
  return group;
}

LEGACY_DEV_ORDER ParseLegacyDevOrder(ByteView order) {
  LEGACY_DEV_ORDER parsed;
  size_t offset = 0;
  while (auto group = ParseLegacyGroup(order, offset)) {
    offset += group->size;
    parsed.groups.push_back(std::move(*group));
  }
  parsed.malformed = offset != order.size();
  return parsed;
}

void AppendLegacyGroup(std::vector<uint8_t>& order, const LEGACY_GROUP& group) {
  const ByteView entries = BytesOfRange(group.entries);
  const auto length = static_cast<uint16_t>(sizeof(uint16_t) + entries.size());
  for (ByteView part : {BytesOf(group.type), BytesOf(length), entries}) {
    for (uint8_t byte : part) order.push_back(byte);
  }
}

void StoreLegacyGroupEntries(std::span<uint8_t> order, const LEGACY_GROUP& group) {
  const ByteSpan stored = order.subspan(group.offset, group.size);
  CopyBytes(stored.subspan(kLegacyGroupHeaderSize), BytesOfRange(group.entries));
}

std::vector<LEGACY_DEVICE> ReadLegacyDevices(const LEGACY_GROUP& group,
                                             std::optional<uint16_t> marker,
                                             std::span<const uint16_t> known) {
  std::vector<LEGACY_DEVICE> devices;
  const auto add = [&devices](uint16_t index, bool disabled) {
    if (!Names(devices, index)) devices.push_back({index, disabled});
  };
  for (const uint16_t entry : group.entries) {
    if (!IsDisabledLegacyEntry(entry)) add(entry, false);
  }
  size_t markers = 0;
  for (const uint16_t entry : group.entries) {
    if (entry == marker) {
      ++markers;
    } else if (IsDisabledLegacyEntry(entry)) {
      add(entry & kLegacyDeviceIndexMask, true);
    }
  }
  for (const uint16_t index : known) {
    if (markers != 0 && !Names(devices, index)) {
      add(index, true);
      --markers;
    }
  }
  return devices;
}

std::vector<LEGACY_DEVICE> ArrangeLegacyDevices(std::span<const LEGACY_DEVICE> group,
                                                std::span<const LEGACY_DEVICE> pattern) {
  std::vector<LEGACY_DEVICE> arranged;
  for (const bool disabled : {false, true}) {
    for (const LEGACY_DEVICE& device : pattern) {
      if (device.disabled == disabled && Names(group, device.index)) arranged.push_back(device);
    }
    for (const LEGACY_DEVICE& device : group) {
      if (device.disabled == disabled && !Names(pattern, device.index)) arranged.push_back(device);
    }
  }
  return arranged;
}

std::vector<uint16_t> MakeLegacyEntries(std::span<const LEGACY_DEVICE> devices,
                                        std::optional<uint16_t> marker) {
  std::vector<uint16_t> entries;
  for (const auto& [index, disabled] : devices) {
    entries.push_back(!disabled ? index : marker.value_or(kLegacyDeviceDisabled | index));
  }
  return entries;
}
