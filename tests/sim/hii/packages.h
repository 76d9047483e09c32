// HII packages, for the database and for tests that publish their own.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/uefi/hii.h"
#include "tests/sim/bytes.h"

namespace sim {

// A string package, unpacked.
struct StringTable {
  std::string language;
  std::map<EFI_STRING_ID, std::u16string> strings;

  // Nothing for a malformed package, or one with font or compressed blocks.
  static std::optional<StringTable> Parse(ByteView package);
  Bytes ToPackage() const;
};

Bytes MakePackage(uint8_t type, ByteView body);
// The packages and an end package behind a list header.
Bytes MakePackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);

}  // namespace sim
