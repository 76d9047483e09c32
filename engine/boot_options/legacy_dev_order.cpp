#include "engine/boot_options/legacy_dev_order.h"

#include "platform/runtime/byte_reader.h"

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
