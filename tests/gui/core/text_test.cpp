/*
 * Checks the path from a string with colour escapes to drawn text: parsing, measuring, breaking
 * lines, sizing views and placing glyphs. The first two tests call the text functions directly.
 * The others put labels on the backdrop and examine captured pixels, mostly by the area in which
 * they differ from the plain backdrop. The last one builds a larger scene with several scripts and
 * shapes and saves a screenshot of it.
 */
#include "gui/text/coloured_text.h"
#include "gui/text/text_measure.h"
#include "gui/view/shape_painter.h"
#include "tests/gui/gui_test.h"

namespace {

class Text : public GuiTest {
 protected:
  static CTextLabel* AddLabel(std::u16string_view text, int32_t x, int32_t y, int32_t width,
                              int32_t height, CView* parent = Root()) {
    CTextLabel* label = Create<CTextLabel>(parent);
    Place(label->GetView(), x, y, width, height);
    label->GetView()->SetColour(kColorWhite);
    label->SetText(text);
    return label;
  }

  // Where the label has drawn, relative to its view.
  sim::Area InkOf(const CTextLabel* label) {
    // This holds only for labels that lie straight on the root, since any other colour than the
    // backdrop counts as ink.
    const sim::Frame frame = Capture(label->GetView());
    return frame.DifferenceFrom(
        {frame.width, frame.height, std::vector<uint32_t>(frame.pixels.size(), kBackdrop)});
  }
};

TEST(ColourEscapes, AreTakenOutInBothSpellings) {
  // Indices refer to the text without its escapes. In the second case the escape character is also
  // spelled out as a backslash and x1b, and empty parameters are skipped. In the third, 4294967327
  // is 2^32 + 31 and must not wrap round to 31, whose colour the first case shows. In the last, an
  // escape without an end is dropped with the rest of the text.
  const struct {
    std::u16string_view source;
    std::u16string_view text;
    std::vector<std::pair<size_t, SkColor>> changes;
  } cases[] = {
      {u"a\x1B[31mb", u"ab", {{1, 0xFFFF0037}}},
      {u"\x1B[;37;ma\\x1b[45mb", u"ab", {{0, 0xFF9E9E9E}, {1, 0xFFFFFFFF}}},
      {u"\x1B[99m\x1B[4294967327m\x1B[ma", u"a", {{0, kColorBlack}, {0, kColorBlack}}},
      {u"a\x1B[31", u"a", {}},
  };
  for (const auto& expected : cases) {
    const COLOURED_TEXT parsed = ParseColouredText(expected.source);
    std::vector<std::pair<size_t, SkColor>> changes;
    for (const auto& change : parsed.changes) changes.emplace_back(change.index, change.colour);
    EXPECT_EQ(parsed.text, expected.text);
    EXPECT_EQ(changes, expected.changes);
  }
}

TEST_F(Text, LinesBreakAtLineFeedsWordsAndInsideWordsThatAreTooLong) {
  const SkPaint paint{.textSize = 18};
  // The expected count includes what ends the line: the space in "ab cd", all three spaces in "ab
  // cd" even though they exceed the room, and the line feed. With no room at all one character is
  // still taken, so a caller that loops over the lines always advances. The emoji is two UTF-16
  // units and is not split.
  const struct {
    std::u16string_view text;
    std::u16string_view room;
    size_t firstLine;
  } cases[] = {
      {u"ab cd", u"ab c", 3},   {u"ab cd", u"ab cd", 5}, {u"ab   cd", u"ab", 5},
      {u"abcdef", u"abc", 3},   {u"abc", u"", 1},        {u"ab\ncd", u"ab cd ef", 3},
      {u"\U0001F600a", u"", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BreakLine(c.text, paint, MeasureText(c.room, paint)), c.firstLine);
  }
  // One pixel more than "ab " needs already counts the c, so a character that fits only in part is
  // included.
  EXPECT_EQ(CountFittingCharacters(u"ab cd", paint, MeasureText(u"ab ", paint) + 1), 4u);
}

TEST_F(Text, EscapesColourTheRestAndNeverShow) {
  CTextLabel* label = AddLabel(u"III\x1B[31mIII\x1B[;37;mIII", 0, 0, 400, 60);
  label->SetTextSize(40);
  const sim::Frame frame = Capture(label->GetView());
  // The three groups have the same letters and so the same number of pure pixels. The lower bound
  // keeps the equal counts below from passing with nothing drawn.
  EXPECT_GT(frame.Count(0xFFFFFF), 50u);
  EXPECT_EQ(frame.Count(0xFF0037), frame.Count(0xFFFFFF));
  EXPECT_EQ(frame.Count(0x9E9E9E), frame.Count(0xFFFFFF));
  // The plain text has to cover the same area, so the escapes take up no width.
  const sim::Area ink = InkOf(label);
  label->SetText(u"IIIIIIIII");
  EXPECT_EQ(InkOf(label), ink);
}

TEST_F(Text, LabelsAndTheToolTipSizeThemselves) {
  CTextLabel* label = AddLabel(u"", 0, 0, 0, 0);
  CView* view = label->GetView();
  label->SetMarginX(5);
  view->SetShadowEnabled(true);
  view->SetAutoSize(true);
  label->SetText(u"Fits");
  // The width adds the margin of 5 on both sides and 8 more; the height is one line of 22 plus 4
  // and 8.
  EXPECT_EQ(view->GetBounds(), SkIRect::MakeWH(label->MeasureText(u"Fits") + 10 + 8, 22 + 4 + 8));

  view->SetAutoSize(false);
  view->SetAutoHeight(true);
  // The width stays as "Fits" left it, so each word gets its own line. Only the line height is
  // multiplied: 3 * 22 + 12 = 78.
  label->SetText(u"Fits Fits Fits");
  EXPECT_EQ(view->GetHeight(), 3 * 22 + 4 + 8);

  CToolTip* tip = GetDesktop().GetToolTip();
  Place(tip->GetView(), 100, 100, 126, 25);
  tip->SetText(u"Two\nlines");
  // The label sits 3 inside the tip on every side: 126 - 6 = 120 wide, and its height of 36 makes
  // the tip 42 high instead of the 25 it was given.
  EXPECT_EQ(tip->GetLabel()->GetView()->GetBounds(), SkIRect::MakeXYWH(103, 103, 120, 36));
  EXPECT_EQ(tip->GetView()->GetBounds(), SkIRect::MakeXYWH(100, 100, 126, 42));
}

TEST_F(Text, AlignmentTheCaretAndTheLineLimit) {
  CTextLabel* label = AddLabel(u"HH\nHHHHHH", 0, 0, 200, 100);
  label->SetHorizontalAlignment(Alignment::Centre);
  sim::Area ink = InkOf(label);
  EXPECT_NEAR(ink.x + ink.width / 2.0, 100, 1.5);
  // Vertical alignment has not been set yet, so this also checks that text is centred vertically
  // by default.
  EXPECT_NEAR(ink.y + ink.height / 2.0, 50, 3);
  label->SetHorizontalAlignment(Alignment::End);
  label->SetVerticalAlignment(Alignment::End);
  ink = InkOf(label);
  EXPECT_NEAR(ink.x + ink.width, 198, 2);
  EXPECT_NEAR(ink.y + ink.height, 96, 3);

  label = AddLabel(u"", 300, 0, 200, 700);
  label->SetVerticalAlignment(Alignment::Start);
  label->SetCaret(0);
  const sim::Area caret = InkOf(label);
  // The caret's own y serves as the reference for the next check, which expects it one line of 22
  // lower.
  EXPECT_EQ(caret, (sim::Area{0, caret.y, 1, 16}));
  label->SetText(u" \n");
  // Index 2 is behind the line feed, so the caret stands on a second line that has no characters.
  // The space before it leaves no ink.
  label->SetCaret(2);
  EXPECT_EQ(InkOf(label), (sim::Area{0, caret.y + 22, 1, 16}));

  std::u16string lines;
  for (int i = 0; i < 60; ++i) lines += u"H\n";
  label->SetTextSize(8);
  label->SetText(lines);
  ink = InkOf(label);
  EXPECT_EQ((ink.y + ink.height) / 12, 49u);
}

TEST_F(Text, ASampleSceneInNineLanguages) {
  // The board's font holds only the East Asian characters that its strings use.
  constexpr std::u16string_view kSamples[] = {
      u"English ↑↓ 45°C", u"Français", u"Deutsch: Größe", u"Español: ¿sí?", u"Русский",
      u"繁體中文",        u"简体中文", u"日本語",         u"한국어",
  };
  int32_t y = 20;
  for (const std::u16string_view sample : kSamples) {
    // A private use character repeated to the sample's length shows what missing glyphs look like.
    // A sample without any glyphs in the font would give the same picture.
    CTextLabel* label = AddLabel(std::u16string(sample.size(), u'\uE000'), 20, y, 400, 30);
    const sim::Frame missingGlyphs = Capture(label->GetView());
    label->SetText(sample);
    EXPECT_NE(Capture(label->GetView()), missingGlyphs);
    y += 32;
  }
  AddLabel(u"CPU \x1B[31mtoo hot \x1B[;37;mgrey \x1B[;45;mwhite", 20, y, 400, 30);

  CView* panel = AddView(Root(), 480, 20, 500, 320, 0xFF56606C);
  AddLabel(
      u"A long help text wraps at spaces, and goes on in the next line for as long as "
      u"there is room for it.\r\nA line feed starts a new line.",
      10, 10, 300, 120, panel);
  AddLabel(u"Shadow", 10, 140, 200, 30, panel)->GetView()->SetShadowEnabled(true);
  AddLabel(u"Glow", 10, 180, 200, 30, panel)->SetGlowRadius(2);
  AddLabel(u"Caret", 10, 220, 200, 30, panel)->SetCaret(3);
  CView* turned = AddLabel(u"Turned", 330, 120, 120, 30, panel)->GetView();
  turned->SetBackgroundColour(0xFF1C6C7E);
  turned->SetRotation(30);

  y = 380;
  for (const ShapeKind kind : {ShapeKind::EdgeLine, ShapeKind::Bar, ShapeKind::BarFadingLeft,
                               ShapeKind::BarFadingRight, ShapeKind::BarFadingBothWays}) {
    CShapePainter* shape = Create<CShapePainter>(Root());
    shape->SetKind(kind);
    // y grows before it is used, so the shapes lie at 400, 420, 440, 460 and 480.
    Place(shape->GetView(), 20, y += 20, 400, 4);
    shape->GetView()->SetColour(0xFFF2B700);
  }
  // The crop holds the first two shapes: the edge line fills one of its four rows and the bar all
  // four, each 400 wide.
  EXPECT_EQ(Capture().Crop({20, 400, 400, 24}).Count(0xF2B700), 400u * (1 + 4));
  // The red part tells the bar's colour from the darker backdrop. The last bar is compared at 220,
  // its middle.
  EXPECT_LT(RedOf(PixelAt(30, 441)), RedOf(PixelAt(410, 441)));
  EXPECT_GT(RedOf(PixelAt(30, 461)), RedOf(PixelAt(410, 461)));
  EXPECT_LT(RedOf(PixelAt(30, 481)), RedOf(PixelAt(220, 481)));

  CMouseCursor* hand = Create<CMouseCursor>(Root());
  hand->SetShape(CursorShape::Hand);
  hand->GetView()->SetPosition(560, 400);
  CToolTip* tip = GetDesktop().GetToolTip();
  Place(tip->GetView(), 500, 432, 115, 25);
  tip->GetView()->SetVisible(true);
  tip->SetText(u"A tool tip that needs two lines");
  ShowCursor();
  MovePointer(500, 400);
  SaveScreenshot();
}

}  // namespace
