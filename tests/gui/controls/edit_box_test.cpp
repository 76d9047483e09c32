/*
 * Types into number, text and password boxes and checks both the text they show and the values
 * they report. The fixture keeps one box at a time: AddBox replaces and focuses it, Retype empties
 * it before typing, and Enter or a loss of focus then offers the entry for committing. Reports
 * collect in the fixture until a test takes them. The two free functions above the tests answer
 * calls that the boxes make to a page, and one of them counts range errors in a global that a test
 * resets itself.
 */
#include "gui/ports.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

int gRangeErrors = 0;

}  // namespace

// In place of the pages' two. Like theirs, the error box takes the focus and gives it back.
void ShowInvalidInputRange(WidgetId /*box*/) {
  // The tenth call returns here before it touches the focus, so a box that raised the error again
  // on losing the focus would fail the test instead of recursing without end.
  ASSERT_LT(++gRangeErrors, 10);
  CView* focused = GetFocusList().GetItem(FocusItem::Current);
  GetFocusList().RemoveFocus(focused);
  GetFocusList().SetFocus(focused);
}

bool IsCommittingPasswordField(WidgetId /*box*/) { return false; }

namespace {

using namespace sim::key;
using enum TextStyle;

constexpr uint64_t kAllOnes = ~uint64_t{0};
constexpr GUI_ATTRIBUTE kAutoCommit = {Attribute::AutoCommit, true};

// Two's complement carries a negative limit through an unsigned field: -20 becomes
// 0xFFFFFFFFFFFFFFEC.
constexpr uint64_t Bits(int64_t number) { return static_cast<uint64_t>(number); }

class EditBoxTest : public ControlTest {
 protected:
  void AddBox(const CONTENT& content, Attributes attributes = {}) {
    if (box) page->GetContent()->RemoveChild(box->GetView());
    box = AddControl<CEditBox>({20, 20, 300, 32}, content, std::move(attributes));
    Focus(box);
  }
  const std::u16string& Shown() const { return box->GetLabel()->GetText(); }
  void Retype(std::u16string_view text) {
    Press(Backspace, static_cast<int>(box->GetEntry().size()));
    Type(text);
  }

  // Not owned: the page's content holds the view. Null until the first AddBox, which is why AddBox
  // tests it.
  CEditBox* box = nullptr;
};

TEST_F(EditBoxTest, RefusesAFourthDigitAndANumberOutOfRangeOnce) {
  for (const Attributes& attributes : {Attributes{}, Attributes{kAutoCommit}}) {
    gRangeErrors = 0;
    AddBox({Unsigned8, 42, NUMBER_RANGE{0, 255, 1}}, attributes);
    // The last digit is refused, which leaves 300. That is above 255, so Enter raises one error
    // and puts the stored 42 back.
    Retype(u"3001");
    EXPECT_EQ(Shown(), u"300");
    Press(Enter);
    EXPECT_EQ(gRangeErrors, 1);
    EXPECT_EQ(Shown(), u"42");
    EXPECT_EQ(TakeActivations(), Numbers{});
  }
}

TEST_F(EditBoxTest, CommitsWhatIsTypedIfItLiesInTheRange) {
  const struct {
    TextStyle style;
    NUMBER_RANGE range;
    const char16_t* typed;
    const char16_t* shown;
    Numbers committed;
  } kCases[] = {
      {Unsigned8, {1, 50, 5}, u"7", u"6", {6}},
      {Unsigned16, {0, 0xFFFF, 1, NumberDisplay::Hexadecimal}, u"agb", u"AB", {0xAB}},
      {Unsigned16, {0, 999, 0}, u"1a2", u"12", {12}},
      {Signed8, {Bits(-20), 30, 1}, u"5", u"5", {5}},
      {Signed8, {Bits(-20), 30, 1}, u"31", u"1", {}},
      {Unsigned64, {0, kAllOnes, 1, NumberDisplay::Unsigned}, u"18446744073709551617", u"1", {}},
  };
  // With limits 1 to 50 and a step of 5 the valid numbers are 1, 6, 11 and so on, so 7 falls back
  // to 6. The last entry is 2^64 + 1, which would wrap to 1; the box shows 1 either way, as that
  // is its stored value, so only the empty list of commits proves the refusal.
  for (const auto& test : kCases) {
    AddBox({test.style, 1, test.range});
    Retype(test.typed);
    Press(Enter);
    EXPECT_EQ(Shown(), test.shown);
    EXPECT_EQ(TakeActivations(), test.committed);
  }
}

TEST_F(EditBoxTest, StepsWithinTheLimitsWithoutWrapping) {
  const struct {
    CONTENT content;
    char16_t key;
    const char16_t* shown;
  } kCases[] = {
      {{Unsigned8, 0, NUMBER_RANGE{0, 255, 1}}, u'-', u"0"},
      {{Unsigned8, 250, NUMBER_RANGE{0, 255, 10}}, u'+', u"250"},
      {{Signed8, 0, NUMBER_RANGE{Bits(-20), 30, 5}}, u'-', u"-5"},
      {{Signed16, -20, NUMBER_RANGE{0xFFEC, 30, 5}}, u'-', u"-20"},
      {{Unsigned16, 0xFE00, NUMBER_RANGE{0, 0xFFFF, 0x100, NumberDisplay::Hexadecimal}},
       u'+',
       u"FF00"},
      {{Unsigned64, kAllOnes, NUMBER_RANGE{0, kAllOnes, 1, NumberDisplay::Unsigned}},
       u'+',
       u"18446744073709551615"},
  };
  // A step that would pass a limit is not taken: 250 + 10 exceeds 255, so 250 stays. 0xFFEC is -20
  // in 16 bits, so that limit must be read at the box's own width.
  for (const auto& test : kCases) {
    AddBox(test.content, {kAutoCommit});
    Press(test.key);
    EXPECT_EQ(Shown(), test.shown);
    // One report is expected even where the number did not change.
    EXPECT_EQ(TakeActivations().size(), 1u);
  }
}

TEST_F(EditBoxTest, AutoCommitReplacesTheTextAndCommitsOnLeaving) {
  AddBox({Unsigned8, 123, NUMBER_RANGE{0, 255, 1}}, {kAutoCommit});
  AddTiles(page, 1, 10, 10);
  Type(u"45");
  Press(Down);
  EXPECT_EQ(TakeActivations(), Numbers{45});
  Focus(box);
  Type(u"6");
  Click(600, 600);
  EXPECT_EQ(TakeActivations(), Numbers{6});
}

TEST_F(EditBoxTest, AStoredNumberThatIsTooLongIsNeverCutIntoAnother) {
  // Cut to the three digits of 255, 1000 would become 100, which is in range and would be
  // committed.
  AddBox({Unsigned16, 1000, NUMBER_RANGE{0, 255, 1}});
  Press(Enter);
  EXPECT_EQ(Shown(), u"1000");
  EXPECT_EQ(TakeActivations(), Numbers{});
}

TEST_F(EditBoxTest, TextKeepsToItsLengthsAndNeedsAValueToBeEdited) {
  AddBox({Plain, u"old", LENGTH_RANGE{2, 5}});
  Retype(u"x");
  Press(Enter);
  EXPECT_EQ(Shown(), u"old");
  EXPECT_EQ(CountEvents(EventCode::Activate), 0u);
  // Six characters for a maximum of five: the d is dropped. Without auto-commit the plus is plain
  // text.
  Retype(u"a +bcd");
  Press(Enter);
  EXPECT_EQ(events.back().value, WidgetValue(u"a +bc"));

  AddBox({Plain, {}, LENGTH_RANGE{0, 5}}, {kAutoCommit});
  Type(u"a");
  EXPECT_EQ(Shown(), u"");
  EXPECT_FALSE(box->OnKey(ACTION_BACKSPACE));
}

TEST_F(EditBoxTest, PlusInAnAutoCommitTextBoxTellsItsOwnerTheDirection) {
  AddBox({Plain, u"Auto", LENGTH_RANGE{0, 8}}, {kAutoCommit});
  Numbers states;
  // The key state holds the direction only while the owner is being told, so it is copied here;
  // afterwards it is 0 again.
  box->SetOwner([&](WIDGET_EVENT&) { states.push_back(gGuiKeyState); });
  Type(u"+-");
  EXPECT_EQ(states, (Numbers{kGuiKeyPlus, kGuiKeyMinus}));
  EXPECT_EQ(gGuiKeyState, 0u);
}

TEST_F(EditBoxTest, APasswordIsMaskedVettedByTheOwnerAndWiped) {
  AddBox({Password, u"", LENGTH_RANGE{0, 32}});
  box->SetOwner([](WIDGET_EVENT& event) {
    if (event.character == u'#') event.character = kRejectedCharacter;
  });
  // The entry equals the watched text after the twelfth key and then grows past it, so a buffer
  // given up without being wiped would count as a freed copy.
  const sim::SecretWatch watch(u"open-sesame");
  Type(u"open-#sesame-and-then-some-more");
  EXPECT_EQ(box->GetEntry(), u"open-sesame-and-then-some-more");
  EXPECT_EQ(Shown(), std::u16string(30, u'*'));
  box->SetText(u"open-sesame");
  page->GetContent()->RemoveChild(box->GetView());
  EXPECT_EQ(watch.FreedCopies(), 0u);
}

}  // namespace
