/*
 * Pins down the exact results of the small helpers for text, numbers, configuration strings,
 * languages and hooks. The plain TEST cases work on literal input, while the BaseLibrary ones run
 * inside the simulated driver, since they use its strings, variables and handles. The hook tests
 * share the global HookTable: the first reads the table as built, and the second then puts a table
 * of its own there.
 */
#include <gtest/gtest.h>

#include "engine/base/config_strings.h"
#include "engine/base/device_names.h"
#include "engine/base/format_text.h"
#include "engine/base/hii_font.h"
#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/base/languages.h"
#include "engine/base/text.h"
#include "engine/hooks/hooks.h"
#include "platform/uefi/variables.h"
#include "tests/sim/fixture.h"

namespace {

using BaseLibrary = sim::DriverTest;
using TextCases = std::initializer_list<std::pair<std::u16string, std::u16string_view>>;

// Both sides are turned into UTF-8 so that a mismatch prints as text and not as a list of UTF-16
// units.
void ExpectTexts(TextCases cases) {
  for (const auto& [made, expected] : cases) EXPECT_EQ(sim::ToUtf8(made), sim::ToUtf8(expected));
}

// Zeros go in front of the sign, so -42 in five places is 00-42, and a number wider than its field
// is not cut. An unknown conversion prints its letter and uses up no argument: after %u and %ls,
// the 5 is still there for %d. FormatTextN's limit is one more than the characters it keeps, so 8
// turns Boot0012 into Boot001. In the last case %s and %g use up the numbers and print nothing,
// which leaves %d without an argument and gives 0.
TEST(FormatText, HasADialectOfItsOwn) {
  ExpectTexts({
      {FormatText(u"%05d|%3d|%*d", -42, 12345, 3, 7), u"00-42|12345|  7"},
      {FormatText(u"%x|%lx|%04X", -1, int64_t{-1}, 0xab), u"ffffffff|ffffffffffffffff|00AB"},
      {FormatText(u"%s %S %a %c %%", u"wide", "ascii", "too", u'c'), u"wide ascii too c %"},
      {FormatText(u"%u %ls %d", 5), u"u s 5"},
      {FormatText(u"%r %r %r", EFI_SUCCESS, EFI_NOT_FOUND, EFI_END_OF_FILE),
       u"EFI_SUCCESS EFI_NOT_FOUND Status Code(1F)"},
      {FormatText(u"%g", EFI_GLOBAL_VARIABLE), u"8be4df61-93ca-11d2-aa0d-00e098032b8c"},
      {FormatText(u"%G", EFI_GLOBAL_VARIABLE), u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {FormatTextN(8, u"Boot%04X", 0x12), u"Boot001"},
      {FormatTextN(1, u"text"), u""},
      // A format that disagrees with its arguments must not read through a number.
      {FormatText(u"%s|%g|%d|%", 1, 2), u"||0|"},
  });
}

TEST(Text, NumbersAndColourSequences) {
  // Parsing stops at the first character that is no digit in the radix: "fFg" is read as FF, which
  // is 255.
  EXPECT_EQ(static_cast<int64_t>(ParseNumber(u"-12x", Radix::SignedDecimal)), -12);
  EXPECT_EQ(ParseNumber(u"fFg", Radix::Hexadecimal), 255u);
  EXPECT_EQ(ParseNumber(u"12a", Radix::Decimal), 12u);
  // The plain sequence in front is passed over. StripColorEscapes also removes a sequence whose
  // escape is spelled out as a backslash and x1b, and drops one that the end of the text cuts off.
  EXPECT_EQ(GetColorEscapeSequence(u"\x1B[1ma\x1B[;37;mb"), u"\x1B[;37;m");
  ExpectTexts({
      {StripColorEscapes(u"a\x1B[1m\x1B[2mb\\x1b[;37;mc"), u"abc"},
      {StripColorEscapes(u"cut\x1B[31"), u"cut"},
  });
}

// The forms differ in byte order and case. BufferToHexString writes the bytes as one number, last
// byte first, so 01 AB gives AB01; BufferToConfigHex keeps memory order in lower case.
// ValueToConfigHex takes UTF-16 units, high byte first, and leaves out what follows a null.
// ConfigHexToName ignores a last group with fewer than four digits.
TEST_F(BaseLibrary, ConfigurationStringsHaveThreeHexadecimalForms) {
  const uint8_t value[] = {0x01, 0xAB};
  ExpectTexts({
      {BufferToHexString(value), u"AB01"},
      {BufferToConfigHex(value), u"01ab"},
      {StringToConfigHex(u"Aj"), u"0041006a"},
      {ValueToConfigHex(value), u"AB01"},
      {ValueToConfigHex(BytesOf(u"Aj\0xy")), u"0041006A"},
      {ConfigHexToName(u"0041006A00&"), u"Aj"},
      {RemoveConfigValues(u"A=1&OFFSET=0&VALUE=12&WIDTH=1&VALUE="), u"A=1&OFFSET=0&WIDTH=1"},
  });
  // The same split applies to reading. As a number, 0A1 needs two bytes and is stored low byte
  // first, A1 00. As a byte sequence, an odd last digit becomes a byte of its own, so 01abc ends
  // in 0C.
  EXPECT_EQ(sim::ToBytes(HexStringToBuffer(u"0A1&").View()), (sim::Bytes{0xA1, 0x00}));
  EXPECT_EQ(sim::ToBytes(ConfigHexToBytes(u"01abc&").View()), (sim::Bytes{0x01, 0xAB, 0x0C}));
  EXPECT_FALSE(HexStringToBuffer(u"xyz"));
  // ID is also the tail of GUID, so a plain text search would find it here.
  EXPECT_FALSE(FindConfigElement(u"GUID=00", u"ID"));
}

TEST_F(BaseLibrary, OnlyAWholePathElementNamesAHandle) {
  const sim::Bytes path = sim::MakePath({sim::PciNode(3, 0), sim::UsbNode(1)});
  EFI_HANDLE device = machine.handles.InstallPath(path);
  const std::u16string hex = BufferToConfigHex(path);
  EXPECT_EQ(ConfigPathToHandle(u"GUID=00&PATH=" + hex + u"&OFFSET=0"), device);
  // Cuts the digits by whole bytes, from none at all up to one byte short of the full path, so
  // each prefix is incomplete and must give no handle.
  for (size_t digits = 0; digits + 2 <= hex.size(); digits += 2)
    EXPECT_EQ(ConfigPathToHandle(u"GUID=00&PATH=" + hex.substr(0, digits)), nullptr);
  EXPECT_EQ(ConfigPathToHandle(u"GUID=00"), nullptr);
}

// PCI numbers are hexadecimal, so device 31 prints as 1F, and a disk signature is padded to eight
// digits. A hard-drive node without a body must print zeros, not the bytes that happen to follow
// it. The 600-character file name is cut to 511.
TEST(DeviceNames, PathTextIsBoundedAndSurvivesShortNodes) {
  ExpectTexts({
      {FormatDevicePathText(sim::MakePath({sim::PciRootNode(), sim::PciNode(31, 2), sim::UsbNode(3),
                                           sim::PartitionNode(1, 0xA0B0C, 0, 0)})),
       u"PCI(1F|2)\\USB(3,0)\\HD(Part1,Sig000A0B0C)"},
      {FormatDevicePathText(sim::MakePath({sim::MakeNode(PathNode::HardDrive, {})})),
       u"HD(Part0,MBRType=00,SigType=00)"},
  });
  EXPECT_EQ(FormatDevicePathText(sim::MakePath({sim::FileNode(std::u16string(600, u'a'))})).size(),
            511u);
}

// The answer is the wish as it was written, not the supported entry: en-US is served by en, and en
// by en-US. Two different regions do not match here, so zh-TW is passed over for zh-CN, and an
// empty supported entry matches nothing. FindBestLanguage is looser and lets en-GB and en-US meet
// through their common en.
TEST(Languages, TheEarliestWishThatCanBeServedWins) {
  EXPECT_EQ(MatchLanguageList("fr-FR;en-US", {"en"}), "en-US");
  EXPECT_EQ(MatchLanguageList("fr-FR;en", {"en-US"}), "en");
  EXPECT_EQ(MatchLanguageList("zh-TW;zh-CN", {"zh-CN"}), "zh-CN");
  EXPECT_EQ(MatchLanguageList("es-ES;ja-JP", {"", "en-US", "ja-JP"}), "ja-JP");
  EXPECT_EQ(MatchLanguageList("es-ES", {"en-US"}), "");
  EXPECT_EQ(FindBestLanguage("fr;en-GB", "en-US"), "en-GB");
}

TEST_F(BaseLibrary, StringsComeInEnglishUntilAnotherLanguageIsChosen) {
  const std::u16string french = GetString(StringId::EnterPassword, "fr-FR");
  EXPECT_EQ(GetString(StringId::EnterPassword), u"Enter Password");
  EXPECT_NE(french, u"Enter Password");

  machine.variables.Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, sim::Pack("fr-FR"));
  // Setting PlatformLang changes nothing by itself; the strings follow only after
  // SetDisplayLanguage.
  EXPECT_EQ(GetString(StringId::EnterPassword), u"Enter Password");
  SetDisplayLanguage("fr-FR");
  EXPECT_EQ(GetString(StringId::EnterPassword), french);

  // An unknown language falls back to the chosen display language, which is French by now, not to
  // English.
  EXPECT_EQ(GetString(StringId::EnterPassword, "xx-YY"), french);
  EXPECT_FALSE(FindHiiString(kOwnStrings, 0xF000));
  EXPECT_EQ(GetStringColumns(u"ab"), 2u);
}

TEST_F(BaseLibrary, ANewStringExistsInEveryLanguageOfTheTable) {
  machine.variables.Set(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, sim::Pack("en-US;xx;ja-JP"));
  // The table is built from PlatformLangCodes, so the variable has to be set first.
  BuildLanguageTable();
  const std::u16string longText(300, u'x');
  const EFI_STRING_ID id = NewHiiStringAllLanguages(gHiiHandle, longText);
  for (const char* language : {"en-US", "ja-JP"})
    EXPECT_EQ(GetHiiStringById(kOwnStrings, id, language), longText);
  ClearStringAllLanguages(gHiiHandle, id);
  EXPECT_EQ(GetHiiStringById(kOwnStrings, id, "ja-JP"), u"");
}

// Hooks are plain functions without a context argument, so the record of their calls has to be
// global. Each instance of Note appends its own letter.
std::string gCalls;
template <char name>
void Note() {
  gCalls += name;
}

TEST(Hooks, TheTableHasEveryIdInOrder) {
  uint32_t id = 0xFFFF0001;
  for (const HOOK_RECORD& record : HookTable) EXPECT_EQ(record.id, id++);
  // The loop leaves id one past the last row, so this also fixes the count: 0xFFFF0001 to
  // 0xFFFF0027 is 39 rows.
  EXPECT_EQ(id, 0xFFFF0028);
}

// The row for HookBeforeBoot runs a and b in order and keeps the default x out. The row for
// HookReserved27 has no functions, yet its presence is enough to keep y out. HookInvalidKey has no
// row, so its default z runs.
TEST(Hooks, TheDefaultStandsInOnlyForAMissingRow) {
  static constexpr HOOK_RECORD kTable[] = {Implement<HookBeforeBoot, Note<'a'>, Note<'b'>>(),
                                           Implement<HookReserved27>()};
  HookTable = kTable;
  RunHook(HookBeforeBoot, Note<'x'>);
  RunHook(HookReserved27, Note<'y'>);
  RunHook(HookInvalidKey, Note<'z'>);
  EXPECT_EQ(gCalls, "abz");
}

}  // namespace
