/*
 * Converts between packed HII packages and StringTables. Parse walks the string blocks while
 * counting ids, ToPackage writes them back, and the two Make functions put headers in front.
 */
#include "tests/sim/hii/packages.h"

#include "platform/runtime/byte_reader.h"

namespace sim {

std::optional<StringTable> StringTable::Parse(ByteView package) {
  ByteReader in(package);
  const auto header = in.Read<EFI_HII_STRING_PACKAGE_HDR>();
  StringTable table{std::string(in.AsciiZ())};
  in.Seek(header.StringInfoOffset);
  // Blocks do not store their ids: each string takes the next one, and skip blocks leave gaps. An
  // unknown block fails the reader, which ends the loop.
  for (EFI_STRING_ID id = 1; in.Ok();) {
    switch (in.U8()) {
      case EFI_HII_SIBT_END: return in.Ok() ? std::optional(std::move(table)) : std::nullopt;
      case EFI_HII_SIBT_STRING_UCS2: table.strings[id++] = in.Utf16Z(); break;
      case EFI_HII_SIBT_STRINGS_UCS2:
        for (uint16_t count = in.U16(); count > 0; --count) table.strings[id++] = in.Utf16Z();
        break;
      case EFI_HII_SIBT_DUPLICATE: table.strings[id++] = table.strings[in.U16()]; break;
      case EFI_HII_SIBT_SKIP1: id += in.U8(); break;
      case EFI_HII_SIBT_SKIP2: id += in.U16(); break;
      default: in.Fail();
    }
  }
  return std::nullopt;
}

Bytes StringTable::ToPackage() const {
  const auto headerSize =
      static_cast<uint32_t>(sizeof(EFI_HII_STRING_PACKAGE_HDR) + language.size() + 1);
  const EFI_HII_STRING_PACKAGE_HDR header{
      .HdrSize = headerSize, .StringInfoOffset = headerSize, .LanguageName = 1};
  Bytes body = Pack(BytesOf(header).subspan(sizeof(header.Header)), language, '\0');
  EFI_STRING_ID next = 1;
  for (const auto& [id, text] : strings) {
    // A gap becomes a skip block: after id 1, next is 2, so id 5 is preceded by a skip of 3.
    if (id > next) Append(body, Pack(EFI_HII_SIBT_SKIP2, static_cast<uint16_t>(id - next)));
    Append(body, Pack(EFI_HII_SIBT_STRING_UCS2, text, u'\0'));
    next = id + 1;
  }
  return MakePackage(EFI_HII_PACKAGE_STRINGS, Pack(body, EFI_HII_SIBT_END));
}

Bytes MakePackage(uint8_t type, ByteView body) {
  // The length, header included, fills the low 24 bits and the type the top byte: 12 bytes of type
  // 4 give 0x04000010.
  return Pack(static_cast<uint32_t>((sizeof(EFI_HII_PACKAGE_HEADER) + body.size()) | type << 24),
              body);
}

Bytes MakePackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
  Bytes body;
  for (const Bytes& package : packages) Append(body, package);
  Append(body, MakePackage(EFI_HII_PACKAGE_END, {}));
  return Pack(guid, static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + body.size()), body);
}

}  // namespace sim
