#include "post/console/console.h"

#include <map>

#include "board/console/console_glyphs.h"
#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/hii.h"
#include "post/console/post_text_window.h"
#include "post/input/control_action.h"
#include "post/input/key_reader.h"
#include "post/text/screen/screen_buffer.h"
#include "tests/post/post_test.h"

namespace {

using namespace std::chrono_literals;

using Size = sim::TextConsole::Size;

struct GEOMETRY {
  std::vector<Size> modes;  // the first is the current one
  Size chosen;
};

class GeometryTest : public PostTest, public testing::WithParamInterface<GEOMETRY> {};

TEST_P(GeometryTest, SuitsTheConsole) {
  machine.console.OfferModes(GetParam().modes);
  StartBoard();
  EXPECT_EQ(gScreenColumns, GetParam().chosen.columns);
  EXPECT_EQ(gScreenRows, GetParam().chosen.rows);
  EXPECT_GE(machine.console.Columns(), gScreenColumns);
  EXPECT_GE(machine.console.Rows(), gScreenRows);
}

INSTANTIATE_TEST_SUITE_P(Consoles, GeometryTest,
                         testing::Values(GEOMETRY{{{80, 25}, {100, 31}}, {80, 25}},
                                         GEOMETRY{{{128, 40}, {100, 31}}, {100, 31}},
                                         GEOMETRY{{{128, 40}}, {80, 24}},
                                         GEOMETRY{{{80, 50}, {100, 31}}, {100, 31}},
                                         GEOMETRY{{{80, 50}}, {80, 31}},
                                         GEOMETRY{{{100, 25}}, {100, 25}}));

class LateConsoleTest : public PostTest {
 protected:
  LateConsoleTest() : PostTest({.connectConsoles = false}) {}
};

TEST_F(LateConsoleTest, ComesUpWithTheLastProtocolAndShowsEarlierText) {
  StartBoard();
  WritePostText(u"one", true);
  WritePostText(u"two", true);
  EXPECT_EQ(gPostStatus, PostStatus::DriverStarted);

  machine.ConnectConsoles();
  EXPECT_EQ(gPostStatus, PostStatus::TextScreen);
  EXPECT_EQ(machine.console.Row(4), "one");  // below the picture, and packed for 80 columns
  EXPECT_EQ(machine.console.Row(5), "two");

  EXPECT_EQ(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  EFI_SYSTEM_TABLE table = *gST;
  table.Hdr.CRC32 = 0;
  EXPECT_EQ(sim::Crc32(BytesOf(table)), gST->Hdr.CRC32);
}

class TextWindowTest : public sim::DriverTest {
 protected:
  TextWindowTest() {
    InitScreenBuffers();
    InitPostTextWindow();
    AdoptConsoleGeometry();
  }

  static void WriteLines(char16_t first, char16_t last) {
    for (char16_t c = first; c <= last; ++c) WritePostText({&c, 1}, true);
  }
};

TEST_F(TextWindowTest, AppendsOverwritesAndWraps) {
  ShowPostTextWindow(0);
  WritePostText(u"abc", false);
  WritePostText(u"def\rX\r\nsecond", false);
  WritePostText(u"!", true);
  WritePostText(std::u16string(82, u'w'), true);
  EXPECT_THAT(machine.console.Text(),
              testing::StartsWith("Xbcdef\nsecond!\n" + std::string(80, 'w') + "\nww\n\n"));
}

TEST_F(TextWindowTest, FullWindowScrollsForLinesAndForAppends) {
  ShowPostTextWindow(2);
  WriteLines(u'a', u'x');
  EXPECT_EQ(machine.console.Row(2), "b");
  EXPECT_EQ(machine.console.Row(24), "x");
  WritePostText(u"tail", false);
  EXPECT_EQ(machine.console.Row(23), "x");
  EXPECT_EQ(machine.console.Row(24), "tail");
}

TEST_F(TextWindowTest, PictureTallerThanTheScreenLeavesTheNewestRow) {
  WriteLines(u'a', u'e');
  ShowPostTextWindow(60);
  EXPECT_EQ(machine.console.Text(), std::string(24, '\n') + "e\n");
}

TEST(KeyActionTest, MapsKeysByCharacterScanCodeAndModifiers) {
  constexpr uint32_t kShift = EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED;
  const std::pair<KEY_RECORD, CONTROL_ACTION> cases[] = {
      {{0, u'\t', EFI_SHIFT_STATE_VALID}, ACTION_NEXT},
      {{0, u'\t', kShift}, ACTION_PREVIOUS},
      {{0, u'\t', kShift | EFI_LEFT_ALT_PRESSED}, ACTION_NONE},
      {{0, u'\t', EFI_LEFT_CONTROL_PRESSED}, ACTION_NONE},
      {{0, u'\r', kShift}, ACTION_NONE},
      {{SCAN_ESC}, ACTION_ABORT},
      {{0, u'k'}, ACTION_SCROLL_UP},
      {{0, u'K'}, ACTION_ALPHA},
      {{0, u'7'}, ACTION_NUMERIC},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(RunKeyActionHook(key), action);
  EXPECT_FALSE(MatchKeyShiftState(EFI_RIGHT_SHIFT_PRESSED, EFI_LEFT_SHIFT_PRESSED));
}

class KeyReaderTest : public PostTest, public testing::WithParamInterface<EFI_TPL> {};

// The repeats of a held key are dropped, but a key struck behind them is not.
TEST_P(KeyReaderTest, WaitsBrieflyAndDropsOnlyRepeats) {
  StartBoard();
  const EFI_TPL before = gBS->RaiseTPL(GetParam());
  for (const char16_t character : std::u16string_view(u"aaab")) machine.keyboard.Queue(character);
  KEY_RECORD key{};
  for (const char16_t expected : std::u16string_view(u"ab")) {
    EXPECT_EQ(ReadKeyRecord(&key), EFI_SUCCESS);
    EXPECT_EQ(key.unicodeChar, expected);
  }

  const int64_t start = machine.clock.Milliseconds();
  EXPECT_EQ(ReadKeyRecord(&key), EFI_NOT_READY);
  EXPECT_NEAR(machine.clock.Milliseconds() - start, 50, 5);
  gBS->RestoreTPL(before);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyReaderTest, testing::Values(TPL_APPLICATION, TPL_CALLBACK));

// The key struck behind a read one is kept for the next poll: a wait for a key sees it, a reader
// of the console input takes it once, and a reset drops it.
TEST_F(PostTest, AKeptKeyEndsAWaitAndGoesWithAReset) {
  StartBoard();
  const auto keepBehind = [this](char16_t read, char16_t kept) {
    machine.keyboard.Queue(read);
    machine.keyboard.Queue(kept);
    KEY_RECORD key{};
    EXPECT_EQ(ReadKeyRecord(&key), EFI_SUCCESS);
    EXPECT_EQ(key.unicodeChar, read);
    EXPECT_EQ(machine.keyboard.Unread(), 0u);
  };

  keepBehind(u'a', u'b');
  machine.Start([] { WaitForConsoleKey(); });
  EXPECT_TRUE(machine.Finish(1s));
  EXPECT_EQ(PollKey().value_or(KEY_RECORD{}).unicodeChar, u'b');

  keepBehind(u'c', u'd');
  EFI_INPUT_KEY stroke{};
  EXPECT_EQ(ReadConsoleKeyStroke(&stroke), EFI_SUCCESS);
  EXPECT_EQ(stroke.UnicodeChar, u'd');
  EXPECT_EQ(ReadConsoleKeyStroke(&stroke), EFI_NOT_READY);
  EXPECT_FALSE(PollKey());

  keepBehind(u'e', u'f');
  ResetConsoleInput();
  EXPECT_FALSE(PollKey());
}

struct CONSOLE_MESSAGE {
  const char* language;
  StringId id;
};

// Like the host's, the simulated console moves on by two columns for a glyph between WIDE_CHAR
// and NARROW_CHAR and by one for any other, although it draws a wide glyph two columns wide.
class ConsoleMessageTest : public PostTest, public testing::WithParamInterface<CONSOLE_MESSAGE> {};

TEST_P(ConsoleMessageTest, GivesEachWideGlyphBothItsColumns) {
  SetGlobal(u"PlatformLang", sim::Pack(std::string_view(GetParam().language), '\0'));
  StartBoard();
  WriteConsoleMessage(GetParam().id);
  const std::u16string text = GetString(GetParam().id);
  const std::u16string line = text.substr(0, text.find(u'\r'));
  const auto at = machine.console.Find(sim::ToUtf8(line));
  ASSERT_TRUE(at) << machine.console.Text();
  EXPECT_EQ(at->column, 0u);

  // Cell by cell, with '_' for the right half of a wide glyph.
  std::u16string expected;
  for (const char16_t character : line) {
    expected += character;
    // The simulated font's wide glyphs.
    if (character >= u'\u2E80') expected += u'_';
  }
  std::u16string shown;
  for (size_t column = 0; column < expected.size(); ++column) {
    const char16_t character = machine.console.CharacterAt({column, at->row});
    shown += character != 0 ? character : u'_';
  }
  EXPECT_EQ(sim::ToUtf8(shown), sim::ToUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsoleMessageTest,
                         testing::Values(CONSOLE_MESSAGE{"zh-CN", StringId::NoOptionToBoot},
                                         CONSOLE_MESSAGE{"ko-KR", StringId::NoOptionToBoot},
                                         CONSOLE_MESSAGE{"ja-JP",
                                                         StringId::NoGraphicsModeForSetup}));

// The board's glyphs for the host's console: each character of POST's text screens in every
// language, wide in the East Asian scripts, and none of them blank.
class ConsoleGlyphsTest : public PostTest {};

TEST_F(ConsoleGlyphsTest, CoverPostsTextsInEveryLanguage) {
  ByteReader in(board::GetConsoleGlyphPackages());
  in.Read<EFI_HII_PACKAGE_LIST_HEADER>();
  const auto fonts = in.Read<EFI_HII_SIMPLE_FONT_PACKAGE_HDR>();
  ASSERT_EQ(fonts.Header.Type, EFI_HII_PACKAGE_SIMPLE_FONTS);
  std::map<char16_t, bool> wide;
  const auto hasInk = [](std::span<const uint8_t> rows) {
    return std::ranges::any_of(rows, [](uint8_t row) { return row != 0; });
  };
  for (size_t i = 0; i < fonts.NumberOfNarrowGlyphs; ++i) {
    const auto glyph = in.Read<EFI_NARROW_GLYPH>();
    wide[glyph.UnicodeWeight] = false;
    EXPECT_TRUE(glyph.UnicodeWeight == u'\u00A0' || hasInk(glyph.GlyphCol1))
        << int{glyph.UnicodeWeight};
  }
  for (size_t i = 0; i < fonts.NumberOfWideGlyphs; ++i) {
    const auto glyph = in.Read<EFI_WIDE_GLYPH>();
    wide[glyph.UnicodeWeight] = true;
    EXPECT_TRUE(glyph.UnicodeWeight == u'\u3000' || hasInk(glyph.GlyphCol1) ||
                hasInk(glyph.GlyphCol2))
        << int{glyph.UnicodeWeight};
  }
  ASSERT_TRUE(in.Ok());

  StartBoard();
  for (const char* language :
       {"en-US", "fr-FR", "zh-TW", "zh-CN", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
    for (const StringId id :
         {StringId::EnterPassword, StringId::InvalidPassword, StringId::EnterHddUserPassword,
          StringId::EnterHddMasterPassword, StringId::PressEscForMasterPassword,
          StringId::HddLocked, StringId::HddNeedsPowerCycle, StringId::Hdd,
          StringId::EnteringBootMenu, StringId::NoGraphicsModeForSetup, StringId::NoOptionToBoot}) {
      const std::u16string text = GetString(id, language);
      EXPECT_FALSE(text.empty()) << language;
      for (const char16_t character : text) {
        if (character <= u'~') continue;
        const auto found = wide.find(character);
        ASSERT_NE(found, wide.end()) << language << " U+" << std::hex << int{character};
        EXPECT_EQ(found->second, character >= u'\u2E80')
            << language << " U+" << std::hex << int{character};
      }
    }
  }
}

}  // namespace
