/*
 * Checks that text drawn into the screen buffer reaches the simulated console correctly and
 * without needless output. Drawing calls change gActiveScreen, and Flush then sends the
 * differences and returns exactly what was sent. The constructor creates the buffers before it
 * selects the mode and clears the screen, so each test starts from blank cells.
 */
#include <random>

#include "post/console/console.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"
#include "tests/sim/fixture.h"

namespace {

using Lines = std::vector<std::u16string>;

class TextScreen : public sim::DriverTest {
 protected:
  TextScreen() {
    InitScreenBuffers();
    SelectTextMode();
    ClearScreen();
  }

  // What the console is sent.
  std::string Flush() {
    machine.console.transcript.clear();
    // Lets FlushScreen look for changes without forcing a full repaint: a second Flush with
    // nothing drawn returns an empty string.
    MarkScreenDirty();
    FlushScreen();
    return machine.console.transcript;
  }
};

TEST_F(TextScreen, FlushSendsOnlyWhatChanged) {
  DrawString(0, 3, std::u16string(80, u'.'), 0x1F);
  EXPECT_EQ(Flush(), std::string(80, '.'));
  EXPECT_EQ(Flush(), "");
  DrawString(40, 3, u"x", 0);
  EXPECT_EQ(Flush(), "x");
  DrawString(4, 3, u"y", 0);
  // The four unchanged cells to the left are sent along with the y, whereas the x at column 40
  // went out alone.
  EXPECT_EQ(Flush(), "....y");
}

TEST_F(TextScreen, TextDrawnAgainAfterAClearIsSentAgain) {
  for (int pass = 0; pass < 2; ++pass) {
    ClearScreen();
    DrawString(30, 3, u"again", 0x1F);
    Flush();
    EXPECT_TRUE(machine.console.Shows("again"));
  }
}

TEST_F(TextScreen, ConsoleEqualsTheBufferAfterAnyDrawing) {
  std::mt19937 random(1);
  for (int step = 0; step < 300; ++step) {
    // Positions and lengths may exceed the screen, so clipping is covered as well.
    const uint8_t attribute = std::array{0x00, 0x07, 0x1F}[random() % 3];
    if (step % 5 == 0) {
      DrawPanel(random() % 110, random() % 35, random() % 120, random() % 35, attribute, true,
                true);
    } else {
      DrawRepeated(random() % 110, random() % 35, random() % 150, u'a' + random() % 2, attribute);
    }
    Flush();
    // All but the bottom-right cell, which would scroll the console.
    for (size_t cell = 0; cell + 1 < kScreenCells; ++cell) {
      const sim::TextPosition at{cell % gScreenColumns, cell / gScreenColumns};
      if (machine.console.CharacterAt(at) != gActiveScreen->character[cell] ||
          machine.console.AttributeAt(at) != gActiveScreen->attribute[cell]) {
        FAIL() << "step " << step << ", cell " << cell;
      }
    }
  }
}

TEST_F(TextScreen, AWideGlyphTakesTwoCellsAndLeavesNoHalfBehind) {
  DrawString(20, 0, u"中a", 0);
  EXPECT_EQ(gActiveScreen->character[22], u'a');
  // Between WIDE_CHAR and NARROW_CHAR, which tell the console to move on by two columns.
  EXPECT_EQ(Flush(), "\uFFF1中\uFFF0a");
  EXPECT_EQ(machine.console.CharacterAt({22, 0}), u'a');
  DrawString(20, 0, u"b", 0);
  // The b replaces the left half of the wide glyph, so the right half has to be blanked.
  EXPECT_EQ(Flush(), "b ");
}

TEST_F(TextScreen, ColourEscapesTakeNoCells) {
  // Bright red on green gives 0x2C, and an empty code list returns to the 0x07 passed in. The
  // unknown 99 is skipped, and background 7 comes out with black text, 0x70.
  DrawString(0, 0, u"\x1B[1;31;42ma\x1B[mb\x1B[44mc\x1B[0;99;47md", 0x07);
  Flush();
  EXPECT_EQ(machine.console.Row(0), "abcd");
  const uint8_t expected[] = {0x2C, 0x07, 0x17, 0x70};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(machine.console.AttributeAt({i, 0}), expected[i]) << i;
}

TEST_F(TextScreen, WrapsAtBlanksAndCarriesColours) {
  EXPECT_EQ(WrapText(u"one two three", 8), (Lines{u"one two", u"three"}));
  EXPECT_EQ(WrapText(u"abcdefg", 3), (Lines{u"abc", u"def", u"g"}));
  EXPECT_EQ(WrapText(u"a\r\nb\rc\n\nd\n", 8), (Lines{u"a", u"b", u"c", u"", u"d"}));
  // A width of zero is treated as one, which keeps the wrapping from standing still.
  EXPECT_EQ(WrapText(u"ab", 0), (Lines{u"a", u"b"}));
  EXPECT_EQ(WrapText(u"\x1B[44ma\nb", 20), (Lines{u"\x1B[44ma", u"\x1B[44mb"}));
}

TEST_F(TextScreen, FillSparesTheEdgesAndRestoreTakesOnlySavedCopies) {
  {
    const ScreenRestorer before;
    FillArea(0, 0, 100, 31, 0x1F);
    // The active screen is not a saved copy, so this call must change nothing and the fill must
    // still arrive.
    RestoreScreen(gActiveScreen);
    Flush();
    EXPECT_EQ(machine.console.AttributeAt({98, 29}), 0x1F);
    EXPECT_EQ(machine.console.AttributeAt({99, 29}), 0x07);
    EXPECT_EQ(machine.console.AttributeAt({98, 30}), 0x07);
  }
  // No Flush is needed here: leaving the scope restores the old screen and sends it.
  EXPECT_EQ(machine.console.AttributeAt({98, 29}), 0x07);
}

}  // namespace
