#include <gtest/gtest.h>

#include "platform/runtime/ascii_print.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"
#include "tests/sim/fixture.h"

namespace {

using BaseServices = sim::FirmwareTest;

TEST(AsciiPrint, FollowsTheUefiDialect) {
  const EFI_TIME time{2019, 8, 21, 14, 5};
  const std::pair<std::string, std::string> cases[] = {
      {AsciiPrint("%a|%s|%S|%c", "a", u"wide", u"too", u'c'), "a|wide|too|c"},
      {AsciiPrint("%d %u %ld", -1, -1, INT64_MIN), "-1 4294967295 -9223372036854775808"},
      {AsciiPrint("%05d|%-4d|%+d|% d|%,d", -42, 7, 7, 7, 1234567), "-0042|7   |+7| 7|1,234,567"},
      {AsciiPrint("%x|%4x|%4X|%lx", 0xab, 0xab, 0xab, 1ULL << 40), "AB|  AB|00AB|10000000000"},
      {AsciiPrint("%.3a|%*a|%.*a", "abcdef", 4, "ab", 2, "xyz"), "abc|  ab|xy"},
      {AsciiPrint("%g", EFI_GLOBAL_VARIABLE), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {AsciiPrint("%t", time), "08/21/2019  14:05"},
      {AsciiPrint("%r|%r|%r", EFI_SUCCESS, EFI_COMPROMISED_DATA, kErrorBit | 99),
       "Success|Compromised Data|00000063"},
      {AsciiPrint("%a %g %t", static_cast<const char*>(nullptr)),
       "<null string> <null guid> <null time>"},
      {AsciiPrint("%a 100%% %", 5), "<null string> 100% "},
  };
  for (const auto& [printed, expected] : cases) EXPECT_EQ(printed, expected);
}

TEST(ByteReader, StaysSpoiltAfterOneReadPastTheEnd) {
  const uint8_t bytes[] = {1, 0, 'a', 0, 'b'};
  ByteReader in(bytes);
  EXPECT_EQ(in.U16(), 1);
  EXPECT_EQ(in.Utf16Z(), u"");
  in.Seek(0);
  EXPECT_EQ(in.U8(), 0);
  EXPECT_FALSE(in.Ok());
}

TEST_F(BaseServices, MalformedDevicePathsAreRefusedByEveryOperation) {
  const sim::Bytes good = sim::MakePath({sim::PciNode(1, 2)});
  const sim::Bytes malformed[] = {
      {1, 1, 6, 0, 2, 1},                     // no end node
      {1, 1, 0, 0, 0x7F, 0xFF, 4, 0},         // length 0
      {1, 1, 3, 0, 0x7F, 0xFF, 4, 0},         // shorter than a header
      {0, 1, 4, 0, 0x7F, 0xFF, 4, 0},         // type 0
      {1, 1, 40, 0, 2, 1, 0x7F, 0xFF, 4, 0},  // longer than the path
      {1, 1, 6, 0, 2, 1, 0x7F, 0xFF, 4},      // cut end node
  };
  for (const sim::Bytes& path : malformed) {
    EXPECT_EQ(MeasureDevicePath(path), 0u);
    EXPECT_FALSE(CloneDevicePath(path));
    EXPECT_FALSE(JoinDevicePaths(path, good));
    EXPECT_FALSE(JoinDevicePaths(good, path));
    EXPECT_FALSE(AddDevicePathNode(path, PathNode::Usb, {}));
  }
  EXPECT_EQ(sim::ToBytes(JoinDevicePaths(good, good).View()),
            sim::MakePath({sim::PciNode(1, 2), sim::PciNode(1, 2)}));
  EXPECT_EQ(sim::ToBytes(JoinDevicePaths({}, {}).View()), sim::MakePath({}));
  EXPECT_EQ(sim::ToBytes(BuildFileDevicePath(machine.handles.InstallPath(good), u"\\a").View()),
            sim::MakePath({sim::PciNode(1, 2), sim::FileNode(u"\\a")}));
}

TEST_F(BaseServices, AVariableOfOddSizeIsStillTerminatedText) {
  machine.variables.Set(u"Text", EFI_GLOBAL_VARIABLE, {'a', 0, 'b'});
  const Buffer value = ReadVariable(u"Text", EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(value.size(), 3u);
  EXPECT_EQ(std::u16string(value.As<char16_t>().data()), u"ab");
  EXPECT_FALSE(ReadVariable(u"Missing", EFI_GLOBAL_VARIABLE));
}

TEST_F(BaseServices, AProtocolEventWakesWatchersAndLeavesNoHandle) {
  int woken = 0;
  EFI_EVENT watch = nullptr;
  WatchProtocol(
      watch, EFI_GLOBAL_VARIABLE, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); },
      &woken);
  const auto handles = machine.handles.All();
  SignalProtocolEvent(EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(machine.handles.All(), handles);
}

}  // namespace
