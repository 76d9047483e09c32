// The question controls and the question frame, over forms made for each case.
#include "engine/model/setup_run.h"
#include "engine/values/question_value.h"
#include "pages/text_overrides/text_overrides.h"
#include "tests/engine/form_driver.h"
#include "tests/post/text/text_application_test.h"

namespace {

using namespace ifr;
namespace key = sim::key;

// Display bits of a numeric's flags, combined in Range with the code for its size. Decimal here
// means unsigned; only the zero value gives a signed number.
constexpr uint8_t kSigned = 0x00;
constexpr uint8_t kDecimal = 0x10;
constexpr uint8_t kHexadecimal = 0x20;

// The template type sets the size code and also the width of the three limits in the opcode, so
// the two cannot disagree.
template <typename Number>
Bytes Range(uint8_t display, Number minimum, Number maximum, Number step) {
  return Ask(IfrOp::Numeric, {.id = 10}, {}, static_cast<uint8_t>(display | kSizeCode<Number>),
             minimum, maximum, step);
}

class QuestionControls : public TextApplicationTest {
 protected:
  // String n reads "Q<n>."; the option of value v reads "Q<100 + v>.".
  void Open(const List& statements, Bytes block = {}, FormDriver::Strings strings = {}) {
    StartBoard();
    // A string that the caller passed under one of these ids stays, because emplace does not
    // replace an existing entry.
    for (uint16_t id = 2; id < 200; ++id) {
      strings.emplace(id, AsciiToWide("Q" + std::to_string(id) + "."));
    }
    block.resize(16);
    driver.emplace(
        FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", block.size()), Form(1, statements)}),
        strings);
    // The block is filled before Run, so the page opens on the values of the test. Its size, 16
    // bytes with zeros at the end, matches the declared store.
    driver->block = block;
    Run([] { return FindPageByFormSetAndForm(kDriverGuid, 1); });
  }

  static uint64_t Stored() { return GetQuestionNumber(Focused()->Info()); }
  static int FocusedId() { return Focused()->Info().questionId; }

  void ExpectRefused(std::u16string_view typed, const std::string& restored) {
    machine.Type(typed);
    EXPECT_TRUE(Shows("Invalid Input Range"));
    machine.Press(key::Enter);
    EXPECT_EQ(Value(), restored);
  }

  std::optional<FormDriver> driver;
};

TEST_F(QuestionControls, ANumericStaysInItsRange) {
  Open({Range<uint8_t>(kDecimal, 0, 100, 5)}, {97});
  // 97 + 5 would be 102, above the maximum, so the step is not taken at all and the value is not
  // cut to 100.
  machine.Press(u'+');
  EXPECT_EQ(Value(), "97");
  ExpectRefused(u"101\r", "97");
  machine.Press(u'-');
  EXPECT_EQ(Stored(), 92u);
  // The letter is ignored and Esc keeps the typed number. 42 also shows that a typed value need
  // not be a multiple of the step.
  machine.Press({u'4', u'a', u'2', key::Esc});
  EXPECT_EQ(Stored(), 42u);
}

TEST_F(QuestionControls, ASignedNumericIsTestedBeforeItIsCutToItsWidth) {
  Open({Range<int8_t>(kSigned, -5, 5, 1)}, {0xFB});
  EXPECT_EQ(Value(), "-5");
  // 259 is 0x103 and would become 3, a valid value, if it were cut to eight bits before the range
  // test.
  ExpectRefused(u"259\r", "-5");
  ExpectRefused(u"\b7\r", "-5");
  machine.Type(u"\b\b-3\r");
  EXPECT_EQ(Stored(), 0xFDu);
}

TEST_F(QuestionControls, AnUnsignedNumericUsesAllSixtyFourBits) {
  Open({Range<uint64_t>(kDecimal, 0, UINT64_MAX, 1)}, Bytes(8, 0xFF));
  machine.Type(u"+-");
  EXPECT_EQ(Value(), "18446744073709551614");
  // This is two to the power of 64, plus one. Arithmetic that overflowed would take it for 1 and
  // accept it.
  ExpectRefused(u"18446744073709551617\r", "18446744073709551614");
}

TEST_F(QuestionControls, OnceSetupWasEnteredANumericTakesNoKeys) {
  Open({Range<uint16_t>(kHexadecimal, 0, 0xFFFF, 1)});
  machine.Type(u"aFg\r");
  EXPECT_EQ(Value(), "af");
  InstallVendorFrameworkCallbacks();
  machine.Type(u"+1\r");
  EXPECT_EQ(Stored(), 0xAFu);
}

TEST_F(QuestionControls, AOneOfStepsRoundAndTellsItsDriverOnlyOfChanges) {
  constexpr uint8_t kCallbackAndReset = 0x14;
  Open({OneOf({.id = 10, .flags = kCallbackAndReset}, {Option(0), Option(1), Option(2)})});
  std::vector<int> changes;
  driver->onCallback = [&](const FormDriver::Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) changes.push_back(call.value->u8);
    return EFI_SUCCESS;
  };
  // Leaving the list with Esc and choosing the current option again are no changes, so neither
  // calls the driver nor asks for a reset.
  machine.Press({key::Enter, key::Down, key::Esc, key::Enter, key::Enter});
  EXPECT_FALSE(gResetRequired);
  // Minus wraps from 0 to the last option, 2, and plus wraps back to 0; the list then gives 1.
  // Those are the three reported changes.
  machine.Press({u'-', u'+', key::Enter, key::Down, key::Enter});
  EXPECT_EQ(Value(), "[Q101.]");
  EXPECT_EQ(changes, (std::vector{2, 0, 1}));
  EXPECT_TRUE(gResetRequired);
}

TEST_F(QuestionControls, AValueThatIsNoOptionIsRepairedInFull) {
  // The first four block bytes read as 0x09090009, which is no option. All four have to be
  // rewritten: with only the low byte set, the value would be 0x09090003. The second question has
  // no visible option, so it shows empty brackets and keeps its 8.
  Open({OneOf({.id = 10}, {Option<uint32_t>(7), Option<uint32_t>(3)}, kSizeCode<uint32_t>),
        OneOf({.id = 11, .offset = 4}, {SuppressIf({True(), Option(1)})}),
        Checkbox({.id = 12, .offset = 5})},
       {9, 0, 9, 9, 8});
  EXPECT_EQ(Value(), "[Q103.]");
  EXPECT_EQ(Stored(), 3u);
  machine.Press({key::Down, u'+', u'-', key::Enter});
  EXPECT_EQ(Value(), "[]");
  EXPECT_EQ(Stored(), 8u);
  machine.Press({key::Down, u'+'});
  EXPECT_EQ(Value(), "[Enabled]");
}

TEST_F(QuestionControls, AnOrderedListStoresAllItsContainersAlsoOnEsc) {
  Open({OrderedList({.id = 10}, 5, {Option(1), Option(2), Option(3)})}, {3, 1, 2, 9, 9});
  EXPECT_EQ(Value(), "[Q103.]");
  // Plus cannot raise the 3 above the top. Two minuses take it to the bottom and the third does
  // nothing, which gives 1, 2, 3. The two containers without an option are stored as 0.
  machine.Press({key::Enter, u'+', u'-', u'-', u'-', key::Esc});
  EXPECT_EQ(GetQuestionBytes(Focused()->Info()), (Bytes{1, 2, 3, 0, 0}));

  machine.Press(key::Enter);
  const uint32_t heldRow = 16;
  // Holding the button while going up one row drags the 3 over the 2. The events go straight to
  // the control and not through the application's loop.
  for (const uint32_t row : {heldRow, heldRow - 1}) {
    ACTION_DATA drag(MOUSE_EVENT_RECORD{row, 50, static_cast<uint32_t>(PointerEvent::LeftButton)});
    Focused()->HandleAction(drag);
  }
  machine.Press(key::Enter);
  EXPECT_EQ(GetQuestionBytes(Focused()->Info()), (Bytes{1, 3, 2, 0, 0}));
}

TEST_F(QuestionControls, ActionsAndResetButtonsAct) {
  constexpr uint8_t kCallback = 0x04;
  constexpr uint16_t kDefaultId = 0x4000;
  Open({Checkbox({.id = 10}, 0, {Default(1, kDefaultId)}),
        Op(IfrOp::ResetButton, uint16_t{11}, uint16_t{0}, kDefaultId),
        Ask(IfrOp::Action, {.id = 12, .flags = kCallback, .store = 0}, {}, uint16_t{0})});
  int fired = 0;
  driver->onCallback = [&](const FormDriver::Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) fired = call.questionId;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(Value(), "[Disabled]");
  // The first Enter presses the reset button, which gives the checkbox its default for kDefaultId,
  // and the second fires the action. The last Down wraps to the checkbox.
  machine.Press({key::Down, key::Enter, key::Down, key::Enter, key::Down});
  EXPECT_EQ(Value(), "[Enabled]");
  EXPECT_EQ(fired, 12);
}

TEST_F(QuestionControls, TheListScrollsWrapsAndPagesPastAControlTallerThanItself) {
  List statements = {Checkbox({.id = 10}), GrayOutIf({True(), Checkbox({.id = 11})})};
  List optional = {Is(10, 1), Subtitle(5)};
  for (uint16_t id = 20; id < 60; ++id) optional.push_back(Checkbox({.id = id, .offset = 1}));
  statements.push_back(SuppressIf(optional));
  Open(statements, {}, {{5, std::u16string(2000, u'x')}});
  EXPECT_TRUE(Shows("▼"));

  machine.Press(key::End);
  EXPECT_EQ(FocusedId(), 59);
  machine.Press(key::Down);
  EXPECT_EQ(FocusedId(), 10);
  // Goes past the greyed question 11 and the 2000 characters of the subtitle, neither of which
  // takes the focus.
  machine.Press(key::Down, 2);
  EXPECT_EQ(FocusedId(), 20);
  machine.Press({key::Home, key::Up});
  EXPECT_EQ(FocusedId(), 59);
  EXPECT_FALSE(Shows("Q10."));

  // Setting question 10 makes the condition true, which removes the subtitle and all 40 checkboxes
  // and so the need to scroll.
  machine.Press({key::Home, u'+'});
  EXPECT_FALSE(Shows("▼") || Shows("Q20."));
}

TEST_F(QuestionControls, AFailingCheckKeepsTheFocusWhereItIs) {
  Open({Checkbox({.id = 10}, 0, {InconsistentIf(99, {Is(10, 1)})}),
        Checkbox({.id = 11, .offset = 1})});
  // The check runs when the focus is about to leave: the value 1 is inconsistent and holds it on
  // 10. The second plus clears the checkbox, and Down succeeds.
  machine.Press({u'+', key::Down});
  EXPECT_TRUE(Shows("Q99."));
  machine.Press(key::Enter);
  EXPECT_EQ(FocusedId(), 10);
  machine.Press({u'+', key::Down});
  EXPECT_EQ(FocusedId(), 11);
}

}  // namespace
