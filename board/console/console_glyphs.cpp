#include "board/console/console_glyphs.h"

#include "platform/runtime/byte_reader.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

// The list holds one simple font package, whose glyph arrays fill it exactly, and the end.
bool IsWholeGlyphList(ByteView list) {
  ByteReader in(list);
  const auto header = in.Read<EFI_HII_PACKAGE_LIST_HEADER>();
  const auto fonts = in.Read<EFI_HII_SIMPLE_FONT_PACKAGE_HDR>();
  if (!in.Ok() || header.PackageLength != list.size()) return false;
  if (fonts.Header.Type != EFI_HII_PACKAGE_SIMPLE_FONTS) return false;
  const size_t glyphs = size_t{fonts.NumberOfNarrowGlyphs} * sizeof(EFI_NARROW_GLYPH) +
                        size_t{fonts.NumberOfWideGlyphs} * sizeof(EFI_WIDE_GLYPH);
  if (fonts.Header.Length != sizeof(fonts) + glyphs) return false;
  in.Skip(glyphs);
  const auto end = in.Read<EFI_HII_PACKAGE_HEADER>();
  return in.Ok() && in.Rest().empty() && end.Type == EFI_HII_PACKAGE_END &&
         end.Length == sizeof(end);
}

}  // namespace

EFI_STATUS PublishConsoleGlyphs() {
  const ByteView list = GetConsoleGlyphPackages();
  if (!IsWholeGlyphList(list)) return EFI_VOLUME_CORRUPTED;
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (database == nullptr) return EFI_NOT_FOUND;
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(database,
                                  reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                  gImageHandle, &handle);
}

}  // namespace board
