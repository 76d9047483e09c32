#include "engine/values/nvar_store.h"

#include <string>

#include "platform/runtime/byte_reader.h"

namespace {

// An extended header begins with its flags and ends with its own 16-bit size.
constexpr uint8_t kChecksumPresent = 0x01;
constexpr size_t kMinExtendedHeaderSize = 3;

struct NVAR {
  bool isFullVariable = false;
  EFI_GUID vendor{};
  std::u16string name;
  ByteView data;
  uint32_t link = NVAR_RECORD::kNoLink;
};

bool HasSoundSize(const NVAR_RECORD& header, size_t room) {
  return header.size != NVAR_RECORD::kErasedSize && header.size > sizeof(header) &&
         header.size <= room;
}

// The signature and the link are left out, so that a record can be linked after it is written.
bool HasGoodChecksum(const NVAR_RECORD& header, ByteView body) {
  auto sum = static_cast<uint8_t>(header.attributes + header.size + (header.size >> 8));
  for (const uint8_t byte : body) sum += byte;
  return sum == 0;
}

// What precedes the extended header. Nothing when that does not fit, or the checksum is wrong.
std::optional<ByteView> RemoveExtendedHeader(const NVAR_RECORD& header, ByteView body) {
  if ((header.attributes & NVAR_RECORD::kExtendedHeader) == 0) return body;
  const size_t size = ReadAt<uint16_t>(body, body.size() - sizeof(uint16_t));
  if (size < kMinExtendedHeaderSize || size > body.size()) return std::nullopt;
  const bool isSummed = (header.attributes & NVAR_RECORD::kValid) != 0 &&
                        (body[body.size() - size] & kChecksumPresent) != 0;
  if (isSummed && !HasGoodChecksum(header, body)) return std::nullopt;
  return body.first(body.size() - size);
}

void ReadIdentity(ByteView store, uint8_t attributes, ByteReader& in, NVAR& record) {
  if (attributes & NVAR_RECORD::kOwnGuid) {
    record.vendor = in.Read<EFI_GUID>();
  } else {
    const size_t fromEnd = (in.U8() + 1) * sizeof(EFI_GUID);
    if (fromEnd > store.size()) return in.Fail();
    record.vendor = ReadAt<EFI_GUID>(store, store.size() - fromEnd);
  }
  if (attributes & NVAR_RECORD::kAsciiName) {
    for (const char character : in.AsciiZ()) record.name += static_cast<uint8_t>(character);
  } else {
    record.name = in.Utf16Z();
  }
  record.isFullVariable = (attributes & NVAR_RECORD::kValid) != 0;
}

// Nothing unless the record is valid.
std::optional<NVAR> ReadNvar(ByteView store, size_t offset) {
  const auto header = ReadAt<NVAR_RECORD>(store, offset);
  if (header.signature != NVAR_RECORD::kSignature || header.attributes == NVAR_RECORD::kErased ||
      !HasSoundSize(header, store.size() - offset)) {
    return std::nullopt;
  }
  NVAR record{.link = static_cast<uint32_t>(ReadNumber(header.link))};
  if (record.link != NVAR_RECORD::kNoLink &&
      (record.link < header.size || record.link > store.size() - offset)) {
    return std::nullopt;
  }
  const std::optional<ByteView> body =
      RemoveExtendedHeader(header, store.subspan(offset, header.size).subspan(sizeof(header)));
  if (!body) return std::nullopt;

  ByteReader in(*body);
  if (!(header.attributes & NVAR_RECORD::kDataOnly)) {
    ReadIdentity(store, header.attributes, in, record);
  }
  record.data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return record;
}

ByteView GetNvarData(ByteView store, size_t offset, NVAR record) {
  while (record.link != NVAR_RECORD::kNoLink) {
    offset += record.link;
    const std::optional<NVAR> newer = ReadNvar(store, offset);
    if (!newer) break;
    record = *newer;
  }
  return record.data;
}

}  // namespace

// A bad first record makes the store empty; a later one is only passed over.
std::optional<ByteView> GetNvarVariable(ByteView store, std::u16string_view name,
                                        const EFI_GUID& vendor) {
  for (size_t offset = 0;;) {
    const auto header = ReadAt<NVAR_RECORD>(store, offset);
    const std::optional<NVAR> record = ReadNvar(store, offset);
    if (!HasSoundSize(header, store.size() - offset) || (!record && offset == 0)) break;
    if (record && record->isFullVariable && record->name == name && record->vendor == vendor) {
      return GetNvarData(store, offset, *record);
    }
    offset += header.size;
  }
  return std::nullopt;
}
