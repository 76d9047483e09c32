#include "net/zip/unzip.h"

#include "net/zip/inflate.h"
#include "platform/runtime/byte_reader.h"
#include "tests/net/host_archives.h"
#include "tests/net/network_test.h"

namespace {

struct UnzipTest : NetworkTest {
  Buffer rom;
  std::u16string name;
};

std::string WithPython(std::string entryName, int level = 6) {
  return "/usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('out.zip', 'w', "
         "zipfile.ZIP_DEFLATED, compresslevel=" +
         std::to_string(level) + "); z.writestr(r'" + entryName +
         "', open('BOARD.CAP', 'rb').read()); z.close()\"";
}

TEST_F(UnzipTest, ArchivesOfOtherToolsUnpackExactly) {
  // The tools choose dynamic codes for the first and fixed ones for the second; level 0 stores.
  for (const Bytes& image : {MakeFirmwareLikeImage(600'000), Bytes(40, 'x')}) {
    for (const std::string& command : {std::string("zip -q9 out.zip BOARD.CAP"),
                                       WithPython("BOARD.CAP"), WithPython("BOARD.CAP", 0)}) {
      ASSERT_EQ(UnzipRom(MakeArchive(command, image), rom, name), EFI_SUCCESS) << command;
      EXPECT_TRUE(SameBytes(rom.View(), image)) << command;
      EXPECT_EQ(name, u"BOARD.CAP");
    }
  }
}

TEST_F(UnzipTest, TheEntryCannotChooseAFolder) {
  const auto unzip = [&](std::string entry) {
    return UnzipRom(MakeArchive(WithPython(entry), Bytes(40, 'x')), rom, name);
  };
  EXPECT_EQ(unzip("../EFI\\BOOT/x\\BOOTX64.EFI"), EFI_SUCCESS);
  EXPECT_EQ(name, u"BOOTX64.EFI");
  for (const std::string& entry : {std::string("a/.."), std::string("."), std::string(128, 'n')}) {
    EXPECT_EQ(unzip(entry), EFI_CRC_ERROR) << entry;
  }
}

TEST_F(UnzipTest, DamageIsNeverTakenForAnImage) {
  constexpr uint32_t kSize = 5000;
  const Bytes good = MakeArchive(WithPython("BOARD.CAP"), MakeFirmwareLikeImage(kSize));
  const std::pair<size_t, Bytes> patches[] = {
      {0, Hex("51")},             // signature
      {8, Hex("00")},             // method
      {14, Hex("00")},            // CRC
      {14, Bytes(12)},            // the sizes follow the data
      {18, Pack(uint32_t{100})},  // the stream ends early
      {18, Pack(UINT32_MAX)},     // it is longer than the file
      {22, Pack(kSize - 1)},
      {22, Pack(kSize + 1)},
      {22, Pack(UINT32_MAX)},
      {26, Hex("ffff")},  // name length
      {500, {uint8_t(good[500] ^ 1)}},
  };
  for (const auto& [offset, bytes] : patches) {
    Bytes archive = good;
    CopyBytes(ByteSpan(archive).subspan(offset), bytes);
    EXPECT_EQ(UnzipRom(archive, rom, name), EFI_CRC_ERROR) << offset;
  }
  machine.pool.FailLargerThan(kSize - 1);
  EXPECT_EQ(UnzipRom(good, rom, name), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(rom.empty());
}

// Packs fields of {value, bits}, least significant bit first.
Bytes Stream(std::initializer_list<std::pair<unsigned, unsigned>> fields) {
  Bytes bytes(64);
  size_t at = 0;
  for (const auto& [value, bits] : fields) {
    for (unsigned bit = 0; bit < bits; ++bit, ++at) bytes[at / 8] |= (value >> bit & 1) << at % 8;
  }
  return bytes;
}

TEST(InflateTest, EachFaultHasItsOwnResult) {
  using enum InflateResult;
  using Field = std::pair<unsigned, unsigned>;
  // Dynamic, 257 + 1 lengths, and a code-length code of two one-bit words.
  const Field dynamic{5, 13}, of0And16{0 | 1 << 4 | 1 << 13, 16}, of0And18{1 << 10 | 1 << 13, 16};
  const Field zeros138{1 | 127 << 1, 8};
  // Dynamic, 257 + 3 lengths, and the 18 entries of a code-length code of one-bit words for the
  // lengths 18 (its third entry) and 1 (its last): 14 + 1 << 10 and 45 bits.
  const Field withThreeDistances{5 | 2 << 8, 13}, of1And18{14 | 1 << 10, 13};
  const std::pair<Bytes, InflateResult> cases[] = {
      {Hex("01 0300 fcff 6162"), InputEnded},
      {Hex("4b 4c"), InputEnded},
      {Hex("01 0500 faff 6162636465"), OutputFull},
      {Hex("07"), BadBlockType},
      {Hex("01 0100 0000 61"), BadStoredLength},
      {Stream({{5, 3}, {30, 5}}), TooManyCodes},
      {Stream({dynamic, {1 << 4, 16}}), BadCodeLengthCode},
      {Stream({dynamic, of0And16, {1, 1}}), RepeatWithoutLength},
      {Stream({dynamic, of0And18, zeros138, zeros138}), RepeatTooLong},
      // A code of the lengths 0 and 8, and two literals of length 8.
      {Stream({dynamic, {1, 4}, {1 << 9 | 1 << 12, 15}, {3, 2}}), BadLiteralLengths},
      // Literal 0 and the end of the block of length 1, then three distances of length 1, one
      // more than a code can hold.
      {Stream({withThreeDistances,
               of1And18,
               {0, 21},
               {1 << 21, 24},
               {0, 1},
               zeros138,
               {1 | 106 << 1, 8},
               {0, 3}}),
       BadDistanceLengths},
      {Stream({{3, 3}, {0x63, 8}}), BadSymbol},
      {Stream({{3, 3}, {0x40, 7}, {0, 5}}), DistanceTooFar},
  };
  for (const auto& [stream, expected] : cases) {
    uint8_t output[4];
    size_t written = sizeof(output), read = stream.size();
    EXPECT_EQ(InflateRaw(output, written, stream.data(), read), expected) << int(expected);
  }
}

TEST(InflateTest, CountsWithoutABuffer) {
  const Bytes stream = Hex("4b4c4a4e842100 ffff");  // "abc" four times, and two more bytes
  size_t written = 0, read = stream.size();
  EXPECT_EQ(InflateRaw(nullptr, written, stream.data(), read), InflateResult::Success);
  EXPECT_EQ(written, 12u);
  EXPECT_EQ(read, 7u);
}

}  // namespace
