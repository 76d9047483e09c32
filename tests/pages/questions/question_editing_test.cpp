#include "engine/model/setup_run.h"
#include "engine/values/question_value.h"
#include "gui/view/screen_surface.h"
#include "pages/model/page_display.h"
#include "tests/engine/form_driver.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace std::chrono_literals;
using namespace sim::key;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr EFI_GUID kLightingGuid = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"_guid;

class QuestionEditing : public SetupTest {
 protected:
  static uint64_t Cached(std::string_view prompt) {
    return GetQuestionNumber(*Row(prompt).control);
  }

  void SaveAndStay() {
    OpenForm("Exit", {"Save Changes"});
    Click("Ok");
  }
};

TEST_F(QuestionEditing, EveryKindOfQuestionReachesItsDriversStore) {
  StartSetup();
  OpenForm("Advanced", {"Lighting Controller"});
  Choose("Effect", "Wave");
  TypeInto("Brightness", u"9");
  TypeInto("Power Limit (mA)", u"2050");
  TypeInto("Colour (RRGGBB)", u"1CECFE");
  Activate("Stay On in Sleep");
  TypeInto("Scene Name", u"Sea");
  EXPECT_EQ(RowValue("Effect"), "Wave");
  EXPECT_EQ(RowValue("Colour (RRGGBB)"), "1CECFE");
  EXPECT_EQ(RowValue("Scene Name"), "Sea");

  // These two are kept in the driver's variable, and must leave the clock alone.
  Activate("Schedule");
  EXPECT_EQ(RowValue("Lights Off At"), "23:00:00");
  Activate("Lights Off At");
  machine.Press({Down, Enter});
  Activate("Schedule Ends");
  machine.Press({Down, Enter});
  TypeInto("Fade Time (seconds)", u"42");
  EXPECT_EQ(RowValue("Schedule Ends"), "12/30/2035");
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  EXPECT_NE(now.Year, 2035);

  SaveAndStay();
  sim::Bytes expected = sim::Pack(uint8_t{3}, uint8_t{9}, uint16_t{2050}, uint32_t{0x1CECFE},
                                  uint32_t{22}, uint16_t{2035}, uint8_t{12}, uint8_t{30},
                                  uint32_t{0x01030201}, std::u16string_view(u"Sea"));
  expected.resize(48);
  EXPECT_EQ(machine.variables.Get(u"Lighting", kLightingGuid), expected);
  EXPECT_THAT(machine.variables.Get(u"LightingFadeTime", kLightingGuid), ElementsAre(42));
}

TEST_F(QuestionEditing, TheSystemDateAndTimeAreTheRunningClock) {
  StartSetup();
  const std::string time = RowValue("System Time");
  machine.RunFor(3s);
  EXPECT_NE(RowValue("System Time"), time);

  EFI_TIME before{};
  EFI_TIME after{};
  gRT->GetTime(&before, nullptr);
  Activate("System Date");
  machine.Press({Left, Up});
  machine.RunFor(2s);
  machine.Press(Enter);
  gRT->GetTime(&after, nullptr);
  EXPECT_EQ(after.Year, before.Year + 1);
  EXPECT_EQ(after.Hour, before.Hour);
  EXPECT_THAT(RowValue("System Date"), testing::EndsWith(std::to_string(after.Year)));
}

TEST_F(QuestionEditing, AChangeHidesShowsAndDisablesOtherRowsAndAsksForItsReset) {
  StartSetup();
  OpenForm("Tuning");
  EXPECT_THAT(RowPrompts(), Not(Contains("Base Clock (MHz)")));
  EXPECT_FALSE(gResetRequired);
  Choose("Overclock Tuner", "Manual");
  EXPECT_TRUE(gResetRequired);
  machine.Press(Down);
  EXPECT_EQ(Focused(), "Base Clock (MHz)");

  Choose("Overclock Tuner", "Memory Profile");
  machine.Press(Down);
  EXPECT_EQ(Focused(), "CPU Core Ratio");
  EXPECT_EQ(Row("Memory Frequency").state, WidgetState::Disabled);
}

TEST_F(QuestionEditing, ANumberOutOfRangeIsRefusedAndTheBoxKeepsTheFocus) {
  StartSetup();
  OpenForm("Tuning");
  TypeInto("CPU Core Ratio", u"99");
  EXPECT_TRUE(Shows("Invalid Input Range"));
  machine.Press(Enter);
  EXPECT_EQ(Focused(), "CPU Core Ratio");
  EXPECT_EQ(RowValue("CPU Core Ratio"), "36");
  machine.Press(u'+');
  EXPECT_EQ(Cached("CPU Core Ratio"), 37u);
}

TEST_F(QuestionEditing, WhatWasTypedIsTakenWhenTheRowIsLeftOrAHotKeyPressed) {
  StartSetup();
  SelectRow("Asset Tag");
  machine.Type(u"PC-7+");
  machine.Press(Down);
  EXPECT_EQ(GetQuestionText(*Row("Asset Tag").control), u"PC-7+");

  OpenForm("Tuning");
  SelectRow("CPU Core Ratio");
  machine.Type(u"40");
  machine.Press(F10);
  EXPECT_TRUE(Shows("CPU Core Ratio [36]->[40]"));
}

TEST_F(QuestionEditing, ThePointerAloneEditsAndAClickOnAPromptSelectsItsRow) {
  StartSetup();
  OpenForm("Advanced");
  Click("Power Management");
  Click("Stay Off");
  Click("Last State");
  EXPECT_EQ(Cached("After Power Loss"), 2u);
  Click("Power On by Alarm");
  EXPECT_EQ(Focused(), "Power On by Alarm");
  EXPECT_TRUE(Shows("Switches the machine on at a set time."));
}

// Question n has the prompt "Qn", and the option with value v the text "Vv".
class ForeignForm : public QuestionEditing {
 protected:
  static ifr::Bytes Forms(const ifr::List& statements) {
    return ifr::FormSet(kDriverGuid,
                        {ifr::VarStore(1, kDriverGuid, "Data", 16), ifr::Form(1, statements)});
  }

  void Open(const ifr::List& statements, ifr::Bytes block = ifr::Bytes(16)) {
    OpenFormSet(Forms(statements), std::move(block));
  }

  void OpenFormSet(const ifr::Bytes& forms, ifr::Bytes block = ifr::Bytes(16)) {
    FormDriver::Strings strings = {{ifr::kFormSetTitle, u"Card"}};
    for (int n = 0; n < 10; ++n) {
      strings[10 + n] = u"Q1" + AsciiToWide(std::to_string(n));
      strings[100 + n] = u"V" + AsciiToWide(std::to_string(n));
    }
    driver.emplace(forms, strings);
    driver->block = std::move(block);
    driver->block.resize(16);
    StartSetup();
    OpenForm("Advanced", {"Card"});
  }

  // Has the driver answer CHANGING so.
  void Answer(EFI_STATUS status,
              EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE) {
    driver->onCallback = [=](const FormDriver::Call& call) {
      if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
      *call.request = request;
      return status;
    };
  }

  // A one-of whose driver is called, and beside it in the same store a checkbox.
  void OpenChoiceBesideACheckbox() {
    Open({ifr::OneOf({10, 0, kCallback}, {ifr::Option(0), ifr::Option(1), ifr::Option(2)}),
          ifr::Checkbox({11, 1})});
  }

  // Ticks the checkbox, then makes the choice, which the driver answers with the request.
  void TickAndChoose(EFI_BROWSER_ACTION_REQUEST request, const char* choice) {
    Activate("Q11");
    Answer(EFI_SUCCESS, request);
    Choose("Q10", choice);
  }

  // What the driver holds of the one-of and the checkbox.
  std::pair<int, int> Stored() const { return {driver->block[0], driver->block[1]}; }

  static constexpr uint8_t kCallback = EFI_IFR_FLAG_CALLBACK;
  std::optional<FormDriver> driver;
};

TEST_F(ForeignForm, AOneOfWithAnUnknownValueIsRepairedAtItsFullWidth) {
  using ifr::Option;
  Open(
      {ifr::OneOf({10, 0}, {Option(3), Option(1), Option(4)}),
       ifr::OneOf({11, 1}, {Option(1), Option(3), Option(4, EFI_IFR_OPTION_DEFAULT)}),
       ifr::OneOf({12, 4}, {Option<uint32_t>(2), Option<uint32_t>(5)}, 2), ifr::OneOf({13, 8}, {})},
      {5, 5, 0, 0, 9, 9, 9, 9, 7});
  const std::tuple<const char*, const char*, uint64_t> cases[] = {
      {"Q10", "V1", 1}, {"Q11", "V4", 4}, {"Q12", "V2", 2}, {"Q13", "", 7}};
  for (const auto& [prompt, shown, value] : cases) {
    EXPECT_EQ(RowValue(prompt), shown);
    EXPECT_EQ(Cached(prompt), value) << prompt;
  }
}

TEST_F(ForeignForm, AValueThatTheDriverRefusesGoesBackAndAsksForNoReset) {
  constexpr uint8_t kFlags = kCallback | EFI_IFR_FLAG_RESET_REQUIRED;
  Open({ifr::OneOf({10, 0, kFlags}, {ifr::Option(0), ifr::Option(1)}),
        ifr::String({11, 2, kFlags}, 4)});
  Answer(EFI_ACCESS_DENIED);
  Choose("Q10", "V1");
  TypeInto("Q11", u"no");
  EXPECT_EQ(RowValue("Q10"), "V0");
  EXPECT_EQ(RowValue("Q11"), "");
  EXPECT_FALSE(gResetRequired);
}

TEST_F(ForeignForm, WhatADriverDrawsFromItsCallbackIsPaintedOver) {
  Open({ifr::Checkbox({10, 0, kCallback})});
  const uint32_t canvas = machine.display.PixelAt(300, 500);
  driver->onCallback = [](const FormDriver::Call&) {
    GetScreenSurface().Clear();
    return EFI_SUCCESS;
  };
  Activate("Q10");
  EXPECT_EQ(machine.display.PixelAt(300, 500), canvas);
}

TEST_F(ForeignForm, TheDriversRequestsApplyDiscardLeaveAndAsk) {
  OpenChoiceBesideACheckbox();
  TickAndChoose(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, "V1");
  EXPECT_EQ(RowValue("Q10"), "V0");
  EXPECT_EQ(Cached("Q11"), 0u);

  Answer(EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_SUBMIT);
  Choose("Q10", "V2");
  EXPECT_TRUE(Shows("Save configuration and exit?"));
  Click("Cancel");
  EXPECT_EQ(RowValue("Q10"), "V2");

  TickAndChoose(EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, "V1");
  EXPECT_EQ(Stored(), std::pair(1, 1));
  EXPECT_THAT(RowPrompts(), Contains("Card"));
}

TEST_F(ForeignForm, TheDriversRequestsToResetOrLeaveAskFirst) {
  const std::pair<EFI_BROWSER_ACTION_REQUEST, const char*> cases[] = {
      {EFI_BROWSER_ACTION_REQUEST_RESET, "Reset without saving?"},
      {EFI_BROWSER_ACTION_REQUEST_EXIT, "Quit without saving?"},
  };
  Open({ifr::OneOf({10, 0, kCallback}, {ifr::Option(0), ifr::Option(1), ifr::Option(2)})});
  for (const auto& [request, question] : cases) {
    Answer(EFI_SUCCESS, request);
    Choose("Q10", "V1");
    EXPECT_TRUE(Shows(question)) << question;
    Click("Cancel");
    EXPECT_EQ(RowValue("Q10"), "V1") << question;
  }
  Answer(EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_RESET);
  Choose("Q10", "V2");
  Click("Ok");
  machine.Settle();
  EXPECT_EQ(machine.State(), sim::RunState::Reset);
  EXPECT_EQ(driver->block[0], 0);
}

TEST_F(ForeignForm, TheDriversRequestsToApplyOrDiscardAndLeaveTheForm) {
  OpenChoiceBesideACheckbox();
  TickAndChoose(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, "V1");
  EXPECT_EQ(Stored(), std::pair(1, 1));
  EXPECT_THAT(RowPrompts(), ElementsAre("Q10", "Q11"));

  TickAndChoose(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, "V2");
  EXPECT_THAT(RowPrompts(), Contains("Card"));
  EXPECT_EQ(Stored(), std::pair(1, 1));
  Activate("Card");
  EXPECT_EQ(RowValue("Q10"), "V1");
  EXPECT_EQ(Cached("Q11"), 1u);
}

// Like the host's network and platform forms: the driver takes no action on CHANGING, and asks
// for the form to be submitted and left once its ACTION has CHANGED.
TEST_F(ForeignForm, UnsupportedOnChangingKeepsTheValueAndStillTellsOfTheChange) {
  Open({ifr::Checkbox({10, 0, kCallback}),
        ifr::SuppressIf({ifr::Is(10, 0), ifr::Checkbox({11, 1, kCallback})}),
        ifr::Ask(IfrOp::Action, {.id = 12, .flags = kCallback, .store = 0}, {}, uint16_t{0})});
  std::vector<std::pair<EFI_QUESTION_ID, EFI_BROWSER_ACTION>> calls;
  driver->onCallback = [&](const FormDriver::Call& call) {
    calls.emplace_back(call.questionId, call.action);
    if (call.action != EFI_BROWSER_ACTION_CHANGED || call.questionId != 12) return EFI_UNSUPPORTED;
    *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
    return EFI_SUCCESS;
  };
  EXPECT_THAT(RowPrompts(), Not(Contains("Q11")));
  Activate("Q10");
  EXPECT_EQ(Cached("Q10"), 1u);
  EXPECT_THAT(RowPrompts(), Contains("Q11"));

  Activate("Q12");
  EXPECT_THAT(calls, ElementsAre(std::pair{10, EFI_BROWSER_ACTION_CHANGING},
                                 std::pair{10, EFI_BROWSER_ACTION_CHANGED},
                                 std::pair{12, EFI_BROWSER_ACTION_CHANGING},
                                 std::pair{12, EFI_BROWSER_ACTION_CHANGED}));
  EXPECT_EQ(driver->block[0], 1);
  EXPECT_THAT(RowPrompts(), Contains("Card"));
}

TEST_F(ForeignForm, AQuestionThatAsksForItIsReadAgainEverySecond) {
  Open({ifr::Numeric({10, 0}, {ifr::Op(IfrOp::Refresh, uint8_t{1})}), ifr::Numeric({11, 1})},
       {1, 1});
  driver->block[0] = driver->block[1] = 7;
  machine.RunFor(1100ms);
  EXPECT_EQ(RowValue("Q10"), "7");
  EXPECT_EQ(RowValue("Q11"), "1");
}

TEST_F(ForeignForm, APeriodicActionCallsItsDriverAtEachTick) {
  // An ACTION is periodic when the condition around it compares with this value.
  constexpr uint8_t kPeriodic = 11;
  const auto action = [](uint16_t id, uint8_t flags) {
    return ifr::SuppressIf(
        {ifr::Is(10, kPeriodic), ifr::Ask(IfrOp::Action, {id, 0, flags, 0}, {}, uint16_t{0})});
  };
  Open({ifr::Numeric({10, 0}), action(12, kCallback), action(13, 0),
        ifr::Ask(IfrOp::Action, {14, 0, kCallback, 0}, {}, uint16_t{0})},
       {1});
  std::vector<std::pair<EFI_QUESTION_ID, IfrType>> calls;
  driver->onCallback = [&calls](const FormDriver::Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) calls.emplace_back(call.questionId, call.type);
    return EFI_SUCCESS;
  };
  ASSERT_THAT(RowPrompts(), ElementsAre("Q10", "Q12", "Q13", "Q14"));
  machine.RunFor(2100ms);
  EXPECT_GE(calls.size(), 2u);
  EXPECT_THAT(calls, testing::Each(std::pair{EFI_QUESTION_ID{12}, IfrType::Other}));
}

TEST_F(ForeignForm, ASubmenuThatNotifiesTellsItsDriverAndThenOpens) {
  // The board's variable whose special record has a submenu notify its driver.
  constexpr EFI_GUID kNotifyingGuid = "4D82E7B5-6F09-43AC-A1B8-35C9D07E61F2"_guid;
  constexpr uint16_t kNumber = 7;
  OpenFormSet(ifr::FormSet(
      kDriverGuid,
      {ifr::VarStore(1, kDriverGuid, "Data", 16), ifr::VarStore(2, kNotifyingGuid, "Tools", 16),
       ifr::Form(1, {ifr::Numeric({15, 2, 0, 2}),
                     ifr::SuppressIf({ifr::Is(15, kNumber),
                                      ifr::Ask(IfrOp::Ref, {16, 0, 0, 0}, {}, uint16_t{2})})}),
       ifr::Form(2, {ifr::Checkbox({17, 3})})}));
  std::vector<std::tuple<EFI_BROWSER_ACTION, EFI_QUESTION_ID, IfrType, uint64_t>> calls;
  driver->onCallback = [&calls](const FormDriver::Call& call) {
    calls.emplace_back(call.action, call.questionId, call.type, call.value->u64);
    return EFI_SUCCESS;
  };
  Activate("Q16");
  ASSERT_EQ(calls.size(), 1u);
  const auto [action, questionId, type, address] = calls[0];
  EXPECT_EQ(action, EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(questionId, kNumber);
  EXPECT_EQ(type, IfrType::Uint64);
  const auto* record = reinterpret_cast<const SPECIAL_RECORD*>(address);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->guid, kNotifyingGuid);
  EXPECT_EQ(record->action, SpecialAction::NotifyDriver);
  EXPECT_THAT(RowPrompts(), ElementsAre("Q17"));
}

TEST_F(ForeignForm, FormsMayShrinkOrGoAwayWhileTheyAreShown) {
  Open({ifr::Checkbox({10, 0}), ifr::Checkbox({11, 1}), ifr::Checkbox({12, 2})});
  driver->Update(Forms({ifr::Checkbox({12, 2})}));
  machine.Settle();
  EXPECT_THAT(RowPrompts(), ElementsAre("Q12"));
  EXPECT_EQ(Focused(), "Q12");

  driver->Withdraw();
  machine.RunFor(1100ms);
  EXPECT_THAT(RowPrompts(), testing::AllOf(Contains("Lighting Controller"), Not(Contains("Card"))));

  const FormDriver late(Forms({ifr::Checkbox({10, 0})}), {{ifr::kFormSetTitle, u"Late Card"}});
  machine.Settle();
  EXPECT_THAT(RowPrompts(), Contains("Late Card"));
  EXPECT_EQ(machine.variables.Get(u"DynamicPageCount", kPageCountGuid), sim::Pack(uint64_t{2}));
}

// As a file dialog does that a driver opens from its callback: a form set of its own that is
// there for a while, is updated and goes again.
TEST_F(ForeignForm, AFormSetThatComesAndGoesLeavesEveryOtherPageInPlace) {
  Open({ifr::Checkbox({10, 0})});
  machine.Press(Esc);
  Wait();
  const Texts pages = RowPrompts();
  ASSERT_EQ(pages.back(), "Lighting Controller");
  ASSERT_THAT(pages, Contains("Card"));

  const auto browse = [](const EFI_GUID& classGuid, const ifr::List& statements) {
    return ifr::FormSet(kOtherGuid, {ifr::Form(1, statements)}, classGuid);
  };
  struct Case {
    const char* what;
    EFI_GUID classGuid;
    bool drawnFirst;
  };
  for (const Case& passing : {
           Case{"withdrawn before setup drew it", EFI_HII_PLATFORM_SETUP_FORMSET_GUID, false},
           Case{"withdrawn after setup drew it", EFI_HII_PLATFORM_SETUP_FORMSET_GUID, true},
           Case{"of a class that setup shows no page for", kOtherGuid, true},
       }) {
    SCOPED_TRACE(passing.what);
    std::optional<FormDriver> files;
    files.emplace(browse(passing.classGuid, {ifr::Text(10)}),
                  FormDriver::Strings{{ifr::kFormSetTitle, u"Files"}, {10, u"Q10"}});
    if (passing.drawnFirst) {
      machine.Settle();
      const bool listed = passing.classGuid == EFI_HII_PLATFORM_SETUP_FORMSET_GUID;
      EXPECT_EQ(std::ranges::count(RowPrompts(), "Files"), listed ? 1 : 0);
      files->Update(browse(passing.classGuid, {ifr::Text(10), ifr::Text(10)}));
      machine.Settle();
      EXPECT_EQ(std::ranges::count(RowPrompts(), "Files"), listed ? 1 : 0);
    }
    files->Withdraw();
    machine.Settle();
    EXPECT_EQ(RowPrompts(), pages);
  }

  Activate("Lighting Controller");
  EXPECT_THAT(RowPrompts(), Contains("Brightness"));
  machine.Press(Esc);
  Activate("Card");
  EXPECT_THAT(RowPrompts(), ElementsAre("Q10"));
}

// A driver that withdraws the form on screen for good: setup goes back to the list of forms, but
// not over a page that the user has chosen in the meantime.
TEST_F(ForeignForm, AWithdrawnFormOnScreenGivesWayToThePageThatTheUserChooses) {
  Open({ifr::Checkbox({10, 0})});
  driver->Withdraw();
  machine.RunFor(std::chrono::milliseconds(50));
  OpenForm("Exit");
  machine.RunFor(std::chrono::seconds(3));
  EXPECT_TRUE(Shows("Save Changes"));
  // Another driver's form set, which ends the wait for the withdrawn one.
  const FormDriver other(ifr::FormSet(kOtherGuid, {ifr::Form(1, {ifr::Text(10)})}),
                         FormDriver::Strings{{ifr::kFormSetTitle, u"Files"}, {10, u"Q10"}});
  machine.Settle();
  EXPECT_TRUE(Shows("Save Changes"));

  OpenForm("Advanced", {"Lighting Controller"});
  EXPECT_THAT(RowPrompts(), Contains("Brightness"));
}

TEST_F(QuestionEditing, AFormThatACallbackUpdatesChangesOnScreenAndKeepsEditsAndFocus) {
  StartSetup();
  OpenForm("Advanced", {"Lighting Controller"});
  TypeInto("Brightness", u"2");
  Activate("Run Self-Test");
  EXPECT_EQ(RowValue("Tests Passed"), "1");
  machine.Press(Enter);
  EXPECT_EQ(RowValue("Tests Passed"), "2");
  EXPECT_EQ(RowValue("Brightness"), "2");

  machine.Press(Esc);
  Activate("Lighting Controller");
  EXPECT_EQ(RowValue("Tests Passed"), "2");
}

}  // namespace
