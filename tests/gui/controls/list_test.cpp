/*
 * Drives list boxes and combo boxes with keys and clicks, then checks the highlighted row, the
 * scrolling, the sizes and the reported row numbers. ListTest creates the control and focuses it,
 * and the fixture gathers its events until TakeActivations or TakeCodes empties them. After a key
 * that may scroll, the tests run some passes before they compare bounds. A combo owns a list of
 * its own, so its tests open it first and then reach the rows through GetList. The parsing of
 * markers in option texts is tested without any control.
 */
#include "gui/containers/grid_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/option_entry.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using enum Attribute;

class ListTest : public ControlTest {
 protected:
  CListBox* AddList(const CONTENT& content, Attributes attributes = {}) {
    auto* list = AddControl<CListBox>({20, 20, 240, 0}, content, std::move(attributes));
    Focus(list);
    return list;
  }

  // In a row of a scrolling page 600 high, like a question's. Rows are 40 high.
  CComboBox* AddComboInRow(size_t row, const CONTENT& content) {
    auto* rows = Add<CVerticalListContainer>(page, {0, 0, 600, 600});
    CComboBox* combo = nullptr;
    for (size_t i = 0; i < 15; ++i) {
      auto* grid = Add<CGridContainer>(rows, {0, 0, 580, 40});
      // Each row but the combo's gets a tile, so that the focus has neighbours to move to on both
      // sides of the combo.
      if (i != row) AddTiles(grid, 1, 240, 30);
      if (i == row) combo = AddControl<CComboBox>({0, 0, 240, 30}, content, {}, grid);
    }
    Focus(combo);
    return combo;
  }

  // Returns all focused rows rather than the first, so that no highlight or two at once fail a
  // comparison with a single row.
  static std::vector<size_t> Highlighted(const CListBox* list) {
    std::vector<size_t> rows;
    for (size_t i = 0; i < list->GetRowCount(); ++i) {
      if (list->GetRow(i)->IsFocused()) rows.push_back(i);
    }
    return rows;
  }
};

TEST_F(ListTest, KeysMoveOneHighlightAndKeepItInView) {
  // Ten rows are in view. PageDown from row 1 shows rows 10 to 19 and highlights the last, 19;
  // PageUp from 24 shows 5 to 14 and highlights the first, 5. The arrows stop at the ends, while
  // plus and minus wrap and also commit. That is why Esc goes from 23 back to 24, the row that
  // minus committed.
  CListBox* list = AddList(Options(25));
  const std::pair<sim::Key, size_t> kSteps[] = {
      {Up, 0},    {Down, 1},   {PageDown, 19}, {PageDown, 24}, {Down, 24}, {u'+', 0},
      {u'-', 24}, {PageUp, 5}, {Home, 0},      {End, 24},      {Up, 23},   {Esc, 24}};
  for (const auto& [key, row] : kSteps) {
    Press(key);
    RunFor(150ms);
    EXPECT_EQ(Highlighted(list), std::vector{row});
    EXPECT_TRUE(list->GetView()->GetBounds().contains(list->GetRow(row)->GetView()->GetBounds()));
  }
  EXPECT_EQ(CountEvents(EventCode::Abort), 1u);
  Press(Enter);
  // The 0 and the first 24 come from plus and minus, the last 24 from Enter.
  EXPECT_EQ(TakeActivations(), (Numbers{0, 24, 24}));
}

// Ten rows would need more than the box was given: it keeps its height, and they scroll in it.
TEST_F(ListTest, RowsFitTheListUpToTheHeightThatItWasGiven) {
  auto* list = AddControl<CListBox>({20, 20, 240, 150}, Options(3));
  Focus(list);
  const int32_t rowHeight = list->GetRow(0)->GetView()->GetHeight();
  ASSERT_LT(10 * rowHeight + 8, 300);
  EXPECT_EQ(list->GetView()->GetHeight(), 3 * rowHeight + 8);

  // The list has just shrunk to three rows, so it must have kept the 150 it was given in order to
  // grow back to it.
  Fill(list, Options(15));
  EXPECT_EQ(list->GetView()->GetHeight(), 150);
  for (const sim::Key key : {End, PageUp, Home}) {
    Press(key);
    RunFor(150ms);
    ASSERT_EQ(Highlighted(list).size(), 1u);
    const size_t row = Highlighted(list).front();
    EXPECT_TRUE(list->GetView()->GetBounds().contains(list->GetRow(row)->GetView()->GetBounds()))
        << row;
  }
}

// Rows that scroll keep their text off the thumb, whether there are more than the box shows or
// their lines make them taller than the height that the box was given. Rows that fit keep the
// box's whole width.
TEST_F(ListTest, TheTextOfRowsStaysClearOfTheThumb) {
  constexpr uint32_t kThumb = 0xFFFFFF;
  // The strip from a little before the thumb to the viewport's edge.
  constexpr int32_t kStrip = CScrollBar::kThumbInset + 2;
  // A height of 0 sets no limit of its own: four rows then fit, while fifteen still scroll. At 100
  // even four of these long entries are too tall.
  const struct {
    size_t rows;
    int32_t height;
    bool scrolls;
  } kCases[] = {{15, 0, true}, {4, 100, true}, {4, 0, false}};
  for (const auto& [count, height, scrolls] : kCases) {
    std::vector<std::u16string> entries;
    for (char16_t letter = u'A'; entries.size() < count; ++letter) {
      entries.push_back(std::u16string(u"Option ") + letter +
                        u" has a name that runs on past the box");
    }
    // Text pixels are never the thumb's white.
    auto* list =
        AddControl<CListBox>({20, 20, 240, height}, Options(entries),
                             {{RowTextColour, 0xFFC0C0C0}, {RowFocusTextColour, kAccentColour}});
    Focus(list);
    const CView* viewport = list->GetContent()->GetParent();
    // Rows that fit have no thumb to avoid, so the label must reach the viewport's right edge.
    if (!scrolls) {
      const CView* label = list->GetRow(0)->GetLabel()->GetView();
      EXPECT_EQ(label->GetAbsoluteX() + label->GetWidth(),
                viewport->GetAbsoluteX() + viewport->GetWidth());
    }
    // The thumb lies elsewhere at each end, and so do the rows beside it; both positions are
    // checked.
    for (const bool atEnd : {false, true}) {
      Press(atEnd ? End : Home);
      RunFor(150ms);
      const sim::Frame shown = Capture(viewport);
      EXPECT_EQ(shown.Count(kThumb) > 0, scrolls) << count;
      size_t strays = 0;
      // Skipped for rows that fit, since their text may rightly run into the strip.
      for (size_t y = 0; scrolls && y < shown.height; ++y) {
        // Read anew for every line of pixels, because the highlighted row can have another
        // background than its neighbours. Column 2 lies left of the text.
        const uint32_t background = shown.At(2, y);
        for (size_t x = shown.width - kStrip; x < shown.width; ++x) {
          const uint32_t pixel = shown.At(x, y);
          strays += pixel != background && pixel != kThumb;
        }
      }
      EXPECT_EQ(strays, 0u) << count << " rows " << height << " high"
                            << (atEnd ? ", at the end" : "");
    }
    SaveScreenshot(std::to_string(count) + "-rows-" + std::to_string(height));
    // The next case puts its list in the same place, so this one has to go first.
    page->GetContent()->RemoveChild(list->GetView());
  }
}

TEST_F(ListTest, AShorterListDropsRowsAndAnEmptyOneOnlyAborts) {
  CListBox* list = AddList(Options(15, 14));
  list->SetData(Options(2).data);
  ASSERT_EQ(list->GetRowCount(), 2u);
  // The chosen row 14 no longer exists. Enter reports 1, so the highlight has moved to the last
  // row that is left.
  Press(Enter);
  Click(list->GetRow(0)->GetView());
  EXPECT_EQ(TakeActivations(), (Numbers{1, 0}));

  list->SetData(OPTION_LIST{});
  // With no rows there is nothing to highlight or commit. Every key must cope with that, and only
  // Esc produces an event.
  for (const sim::Key key : {Enter, Home, End, Up, Down, PageDown, sim::Key(u'+'), Esc}) Press(key);
  EXPECT_EQ(TakeCodes(), std::vector{EventCode::Abort});
}

TEST_F(ListTest, APopupListEndsTheModalLoopAndAbortsOnlyOnAClickOutside) {
  CListBox* list = AddList(Options(3), {{CloseOnOutsideRelease, true}});
  // Must be set before the click. The list then stores the choice in the popup globals and asks
  // the modal loop to end, instead of sending an event.
  gPopupActive = true;
  Click(list->GetRow(2)->GetView());
  EXPECT_TRUE(gPopupChosen && GetUiSystem().IsModalExit());
  EXPECT_EQ(gPopupSelection, 2);
  EXPECT_TRUE(events.empty());
  Click(700, 700);
  EXPECT_EQ(TakeCodes(), std::vector{EventCode::Abort});
}

TEST(OptionEntry, TrustsNeitherTheLengthNorTheDigitsOfADriversText) {
  // The length is hexadecimal: 0A keeps ten of the twelve characters. The lower-case digits in
  // FFffFFFF count as 0, which gives 0xFF00FFFF.
  const auto entry = ParseColouredEntry(u"[:C,0A,FF000000,FFffFFFF]0123456789AB");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->text, u"0123456789");
  EXPECT_EQ(entry->colour, 0xFF000000);
  EXPECT_EQ(entry->background, 0xFF00FFFF);
  // A length of 255 is cut back to the three characters that are there.
  EXPECT_EQ(ParseColouredEntry(u"[:C,FF,FF000000,FFFFFFFF]abc")->text, u"abc");
  EXPECT_FALSE(ParseColouredEntry(u"[:C,0A,FF00"));
  EXPECT_FALSE(FindOptionMarker({{u"a", u"b", u"[:Y"}}));
  // A well-formed marker is not accepted as the second of two entries, but the one below, third
  // after two options, is.
  EXPECT_FALSE(FindOptionMarker({{u"a", u"[:Y,05,R    ]Fixed"}}));
  const OPTION_LIST marked{{u"a", u"b", u"[:Y,FF,R    ]ab"}};
  EXPECT_EQ(FindOptionMarker(marked)->text, u"ab");
}

TEST_F(ListTest, AComboOpensTenRowsHighAndReportsTheClickedRow) {
  CComboBox* combo = AddComboInRow(1, Options(15));
  const CListBox* list = combo->GetList();
  Click(combo->GetDropButton()->GetView());
  ASSERT_TRUE(combo->IsOpen());
  // The flag stays false for as long as the list is open and must be true again once it closes.
  EXPECT_FALSE(gPageTransitionIdle);
  EXPECT_EQ(list->GetView()->GetHeight(), 10 * list->GetRow(0)->GetView()->GetHeight() + 8);
  EXPECT_EQ(list->GetView()->GetBounds().top, combo->GetView()->GetBounds().bottom + 2);

  Click(list->GetRow(4)->GetView());
  EXPECT_EQ(TakeActivations(), Numbers{4});
  EXPECT_TRUE(!combo->IsOpen() && gPageTransitionIdle);
  // The choice is reported but not adopted: the label keeps the old option after row 4 was
  // clicked.
  EXPECT_EQ(combo->GetLabel()->GetText(), u"Option A");
  // Its row is back in its place in the order.
  EXPECT_EQ(Walk({Down, Up, Up}), (std::vector{1, -1, 0}));
}

TEST_F(ListTest, AComboNearTheBottomOpensUpwardsWithTheChosenRowInView) {
  // Row 13 starts 520 down a container 600 high, which leaves too little room for ten rows below
  // the combo.
  CComboBox* combo = AddComboInRow(13, Options(15, 14));
  Press(Enter);
  const SkIRect list = combo->GetList()->GetView()->GetBounds();
  EXPECT_EQ(list.bottom, combo->GetView()->GetAbsoluteY() - 6);
  EXPECT_TRUE(list.contains(combo->GetList()->GetRow(14)->GetView()->GetBounds()));
}

TEST_F(ListTest, AComboClosesWithoutChoosingAndPlusWrapsWithoutOpening) {
  CComboBox* combo = AddComboInRow(0, Options(3, 2));
  const std::function<void()> kWaysOut[] = {
      [&] { Press(Esc); }, [&] { Press(Left); }, [&] { Click(800, 700); },
      [&] { Click(combo->GetDropButton()->GetView()); }, [&] { Click(10, 10); }};
  for (const auto& leave : kWaysOut) {
    Press(Enter);
    // Moves the highlight off the chosen row, so that leaving would report a different row if it
    // counted as a choice.
    Press(Up);
    ASSERT_TRUE(combo->IsOpen());
    leave();
    EXPECT_FALSE(combo->IsOpen());
  }
  Press(u'+');
  // Plus wraps from row 2 to 0, so the highlight moved by Up was dropped each time. A single entry
  // also shows that none of the five ways out reported anything.
  EXPECT_EQ(TakeActivations(), Numbers{0});
  EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ListTest, MarkersAndColouredEntriesRecolourAComboOnlyWhileShown) {
  // The marker's length of 05 cuts "Fixed value" to "Fixed". The marker is not an option, so the
  // list has two rows, and the drop button disappears.
  auto* combo =
      AddControl<CComboBox>({20, 20, 240, 30}, Options({u"a", u"b", u"[:Y,05,R    ]Fixed value"}));
  EXPECT_EQ(combo->GetLabel()->GetText(), u"Fixed");
  EXPECT_EQ(combo->GetContent()->GetColour(), 0xFFFF0037);
  EXPECT_FALSE(combo->GetDropButton()->GetView()->IsVisible());
  EXPECT_EQ(combo->GetList()->GetRowCount(), 2u);

  // A coloured entry is an ordinary option, unlike the marker: it can be chosen, and the drop
  // button returns. Its colours last only until another option is shown.
  Fill(combo, Options({u"a", u"b", u"[:C,03,FF00FF00,FF000080]Hot"}, 2));
  EXPECT_EQ(combo->GetLabel()->GetText(), u"Hot");
  EXPECT_EQ(combo->GetBox().fill, 0xFF000080);
  EXPECT_TRUE(combo->GetDropButton()->GetView()->IsVisible());
  combo->SetText(0);
  EXPECT_EQ(combo->GetContent()->GetColour(), kColorWhite);
}

TEST_F(ListTest, AComboMayBeDestroyedByItsOwnReportOrWhileOpen) {
  const std::function<void(CComboBox*)> kEnds[] = {
      [&](CComboBox*) { Press(Enter); }, [&](CComboBox*) { Press(u'+'); },
      [&](CComboBox* combo) { Click(combo->GetList()->GetRow(1)->GetView()); },
      [&](CComboBox* combo) { page->GetContent()->RemoveChild(combo->GetView()); }};
  for (const auto& end : kEnds) {
    // A weak reference, because the combo is expected to be gone before the loop body ends.
    const WeakRef<CComboBox> combo = AddControl<CComboBox>({20, 20, 240, 30}, Options(3));
    // Destroys the combo from inside its own report, so the combo must not touch its members after
    // sending one. The fourth end removes it directly, with no report.
    combo->SetOwner([&](WIDGET_EVENT&) { page->GetContent()->RemoveChild(combo->GetView()); });
    // Opens the list, so that each end destroys a combo that still has to set the transition flag
    // back.
    Click(combo->GetView());
    end(combo);
    EXPECT_EQ(combo.Get(), nullptr);
    EXPECT_TRUE(gPageTransitionIdle);
  }
}

}  // namespace
