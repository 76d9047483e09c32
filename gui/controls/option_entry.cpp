#include "gui/controls/option_entry.h"

#include <algorithm>

#include "engine/base/text.h"

namespace {

// Positions in both forms.
constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;
constexpr size_t kColourAt = 7;

constexpr size_t kColourDigits = 8;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColouredTextAt = 25;

constexpr size_t kMarkerListSize = 3;
constexpr size_t kMarkerKindAt = 2;
constexpr size_t kMarkerTextAt = 13;
constexpr uint32_t kMaxMarkerLength = 128;
constexpr SkColor kMarkerRed = 0xFFFF0037;

uint32_t ReadCapitalHex(std::u16string_view digits) {
  uint32_t value = 0;
  for (const char16_t digit : digits) {
    value = value << 4 | (digit <= u'F' ? HexDigitValue(digit).value_or(0) : 0);
  }
  return value;
}

uint32_t ReadLength(std::u16string_view entry) {
  return ReadCapitalHex(entry.substr(kLengthAt, kLengthDigits));
}

}  // namespace

std::optional<COLOURED_ENTRY> ParseColouredEntry(std::u16string_view entry) {
  if (entry.size() < kColouredTextAt || !entry.starts_with(u"[:C")) return std::nullopt;
  return COLOURED_ENTRY{entry.substr(kColouredTextAt, ReadLength(entry)),
                        ReadCapitalHex(entry.substr(kColourAt, kColourDigits)),
                        ReadCapitalHex(entry.substr(kBackgroundAt, kColourDigits))};
}

std::optional<OPTION_MARKER> FindOptionMarker(const OPTION_LIST& options) {
  if (options.entries.size() != kMarkerListSize) return std::nullopt;
  const std::u16string_view entry = options.entries.back();
  if (entry.size() < kMarkerTextAt || !entry.starts_with(u"[:") ||
      entry[kMarkerTextAt - 1] != u']') {
    return std::nullopt;
  }
  return OPTION_MARKER{entry[kMarkerKindAt] != u'N',
                       entry.substr(kMarkerTextAt, std::min(ReadLength(entry), kMaxMarkerLength)),
                       entry[kColourAt] == u'R' ? kMarkerRed : kColorWhite};
}
