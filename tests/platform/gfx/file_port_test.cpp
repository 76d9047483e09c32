/*
 * Tests how SkFILEStream turns a name into bytes, either from a file on a simulated drive or from
 * the built-in font. The first test plants the same names on four drives and tells them apart by
 * content. The others check that a read or a skip happens in full or not at all, whichever source
 * serves the stream.
 */
#include "platform/gfx/file_port.h"

#include "platform/gfx/builtin_font.h"
#include "platform/gfx/stream.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/services.h"
#include "tests/sim/fixture.h"

namespace {

using FilePort = sim::FirmwareTest;

// -1 when the file does not open.
int FirstByteOf(std::string_view name) {
  uint8_t byte[1];
  return SkFILEStream(name).read(byte) == 1 ? byte[0] : -1;
}

TEST_F(FilePort, SearchesTheLoadVolumeThenTheNamedOneThenTheRest) {
  EXPECT_EQ(FirstByteOf("file://all"), -1);
  for (uint8_t number = 0; number < 4; ++number) {
    sim::Drive& drive = machine.AddUsbDrive();
    // The content is the drive's own number, so the byte read back tells which volume served the
    // name.
    drive.AddFile(u"all", {number});
    if (number >= 2) drive.AddFile(u"dir\\late", {number});
    if (number == 1) {
      HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle = drive.VolumeHandle();
      drive.AddFile(u"own", {number});
    }
  }
  const std::pair<std::string_view, int> cases[] = {
      {"file://all", 1},
      {"FiLe://dir\\late", 2},
      {"file://FS3:\\all", 3},
      {"file://fs0:\\dir\\late", 2},
      {"file://fs99999999999999999999999:\\all", 0},
      {"file://fs0:\\own", -1},
      {"file://dir", -1},
      {"file:/all", -1},
      {"all", -1},
      {"DroidSans.ttf", 0},
      {"droidsans.ttf", -1},
      {"DroidSans.ttf ", -1},
  };
  for (const auto& [name, first] : cases) EXPECT_EQ(FirstByteOf(name), first) << name;
  for (const sim::Drive& drive : machine.drives) EXPECT_EQ(drive.OpenFiles(), 0u);
}

TEST_F(FilePort, BothKindsReadAllOrNothingFromWhereASeekPutThem) {
  const ByteView font = BuiltinFontBytes();
  machine.AddUsbDrive().AddFile(u"copy.ttf", {font.begin(), font.end()});
  for (const std::string_view name : {kBuiltinFontName, std::string_view("file://copy.ttf")}) {
    SCOPED_TRACE(name);
    SkFILEStream stream(name);
    ASSERT_EQ(stream.getLength(), font.size());
    std::array<uint8_t, 100> bytes{};
    const auto tail = std::span(bytes).first(76);

    EXPECT_EQ(stream.skip(font.size() + 1), 0u);
    EXPECT_EQ(stream.skip(font.size() - tail.size()), font.size() - tail.size());
    // Only 76 bytes are left for these 100. The refused read must not move the position, or the
    // next one would miss the tail.
    EXPECT_EQ(stream.read(bytes), 0u);
    EXPECT_EQ(stream.read(tail), tail.size());
    EXPECT_TRUE(SameBytes(tail, font.last(tail.size())));

    EXPECT_TRUE(stream.rewind());
    EXPECT_EQ(stream.skip(1000), 1000u);
    EXPECT_EQ(stream.read(bytes), bytes.size());
    EXPECT_TRUE(SameBytes(bytes, font.subspan(1000, bytes.size())));
  }
}

TEST_F(FilePort, ShortReadOfTheDriveIsAFailure) {
  sim::Drive& drive = machine.AddUsbDrive();
  drive.AddFile(u"image", sim::Bytes(64));
  // One byte short of the 64 in the file, so readAll must return nothing, not the 63 it got.
  drive.longestRead = 63;
  HeapArray<uint8_t> storage;
  EXPECT_TRUE(SkFILEStream("file://image").readAll(storage).empty());
}

}  // namespace
