#include <gtest/gtest.h>

#include <numeric>

#include "tests/engine/nvar_builder.h"

namespace {

using sim::Bytes;
using sim::Pack;

constexpr EFI_GUID kVendor = "0B0A2D00-51C3-4E0B-9D41-6A7E00000001"_guid;
constexpr uint8_t kIndexed = NVAR_RECORD::kValid | NVAR_RECORD::kAsciiName;
constexpr uint8_t kExtended = kIndexed | NVAR_RECORD::kOwnGuid | NVAR_RECORD::kExtendedHeader;

Bytes SetupRecord(uint8_t value, bool linked = false) {
  return NvarVariable("Setup", kVendor, {value}, linked);
}

Bytes WithChecksum(uint8_t value, uint8_t flags, uint8_t error) {
  Bytes record = Nvar(kExtended, Pack(kVendor, "Setup", value, flags, uint8_t{0}, uint16_t{4}));
  const int sum = std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
  record[record.size() - 3] = static_cast<uint8_t>(error - sum);
  return record;
}

TEST(NvarStore, FindsTheNewestValidVersion) {
  const Bytes other = NvarVariable("SetupX", kVendor, {9});
  const struct {
    const char* what;
    Bytes store;
    std::optional<Bytes> data;
  } cases[] = {
      {"three versions",
       Pack(other, SetupRecord(1, true), NvarVersion({2}, true), NvarVersion({3, 3})),
       {{3, 3}}},
      {"link to erased space", Pack(SetupRecord(1, true), Bytes(32, 0xFF)), Bytes{1}},
      {"link to the very end", Pack(other, Nvar(0x86, Pack(kVendor, "Setup", '1'), true)),
       Bytes{'1'}},
      {"UTF-16 name", Nvar(0x84, Pack(kVendor, u"Setup", '2')), Bytes{'2'}},
      {"GUID table", Pack(Nvar(kIndexed, Pack('\2', "Setup", '3')), kVendor, Bytes(32)),
       Bytes{'3'}},
      {"good checksum", WithChecksum(4, 1, 0), Bytes{4}},
      {"checksum not in use", WithChecksum(4, 0, 1), Bytes{4}},
      {"bad checksum", Pack(other, WithChecksum(4, 1, 1), SetupRecord(5)), Bytes{5}},
      {"deleted record", Pack(Nvar(0x06, Pack(kVendor, "Setup", '6')), SetupRecord(7)), Bytes{7}},
      {"other vendor", NvarVariable("Setup", {}, {1})},
      {"bad first record", Pack(WithChecksum(4, 1, 1), SetupRecord(5))},
      {"GUID outside", Nvar(kIndexed, Pack('\xFF', "Setup", '1'))},
      {"open name", Nvar(0x86, Pack(kVendor, 'S', 'e', 't', 'u', 'p'))},
      {"extension too long", Nvar(kExtended, Pack(kVendor, "Setup", uint16_t{200}))},
      {"size 0", Pack(other, NVAR_RECORD::kSignature, Bytes(6), SetupRecord(1))},
      {"empty", {}},
  };
  for (const auto& [what, store, data] : cases) {
    const std::optional<ByteView> found = GetNvarVariable(store, u"Setup", kVendor);
    EXPECT_EQ(found ? std::optional(sim::ToBytes(*found)) : std::nullopt, data) << what;
  }
}

}  // namespace
