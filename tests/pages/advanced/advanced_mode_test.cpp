#include "engine/base/languages.h"
#include "gui/core/desktop.h"
#include "gui/text/tool_tip.h"
#include "pages/popups/list_popup.h"
#include "pages/popups/message_box_page.h"
#include "pages/popups/progress_popup.h"
#include "pages/popups/text_entry_popup.h"
#include "pages/questions/form_navigation.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;
using testing::Contains;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing::Not;

using AdvancedMode = SetupTest;

TEST_F(AdvancedMode, ATabComesBackToItsSubmenuAndThePathLeadsUp) {
  StartSetup();
  OpenForm("Advanced", {"CPU Configuration"});
  EXPECT_TRUE(Shows("Advanced\\CPU Configuration"));
  SelectRow("Idle Power States");
  EXPECT_TRUE(Shows("Lets idle cores sleep."));
  machine.Press(Right);
  Wait();
  EXPECT_EQ(gCurrentFormId, 10013);
  machine.Press(Left);
  Wait();
  Click("Advanced\\CPU Configuration");
  EXPECT_EQ(gCurrentFormId, 10010);
  Activate("CPU Configuration");
  machine.Press(Esc);
  EXPECT_EQ(gCurrentFormId, 10010);
}

TEST_F(AdvancedMode, TheTabKeyGoesRoundTheBarsAndBackToTheSameForm) {
  StartSetup();
  OpenForm("Boot");
  MoveFocusTo("Last Modified", Tab);
  machine.Press(Tab);
  EXPECT_EQ(Focused(), "Fast Boot");
  machine.RunFor(std::chrono::seconds(2));
  EXPECT_FALSE(Shows("N/A"));
}

TEST_F(AdvancedMode, ALanguageIsStoredAtOnceAndPreviousValuesUndoIt) {
  StartSetup();
  machine.Click(250, 62);
  Click("Deutsch");
  EXPECT_EQ(GetDisplayLanguage(), "de-DE");
  EXPECT_EQ(ReadPlatformLanguage(), "de-DE");
  // The form, the bars and the tabs all change at once.
  for (const char* german : {"Systemdatum", "Zuletzt geändert", "Tasten"}) {
    EXPECT_TRUE(Shows(german)) << german;
  }
  machine.Press({F2, Enter});
  EXPECT_TRUE(Shows("System Date"));
  EXPECT_EQ(ReadPlatformLanguage(), "en-US");
}

TEST_F(AdvancedMode, EveryToolButtonExplainsItselfUnderThePointer) {
  StartSetup();
  const CTextLabel* tip = GetDesktop().GetToolTip()->GetLabel();
  const std::pair<const char*, std::u16string_view> buttons[] = {
      {"English", u"Select your preferred language"},
      {"Starlist(F3)", u"Edit the Starlist list"},
      {"Vixfan Control(F6)", u"Adjust your CPU & chassis fan"},
      {"Search(F9)", u"Search"},
      {"Hot Keys", u"Display the hot keys list."},
  };
  for (const auto& [button, text] : buttons) {
    const VIEW_POINT middle = Locate(button);
    machine.MovePointer(middle.x, middle.y);
    Wait();
    EXPECT_TRUE(GetDesktop().GetToolTip()->GetView()->IsVisible()) << button;
    EXPECT_EQ(tip->GetText(), text) << button;
    machine.MovePointer(middle.x, middle.y + 200);
    Wait();
    EXPECT_FALSE(GetDesktop().GetToolTip()->GetView()->IsVisible()) << button;
  }
}

TEST_F(AdvancedMode, AVoltageQuestionShowsTheVoltageNowInUse) {
  StartSetup();
  OpenForm("Tuning");
  EXPECT_THAT(ShownTexts(&Row("SoC Voltage")), Contains(MatchesRegex(R"(1\.02[0-9]V)")));
  EXPECT_THAT(ShownTexts(&Row("CPU Voltage Mode")), Not(Contains(MatchesRegex(".*V"))));
}

class Popups : public SetupTest {
 protected:
  // Calls it from the main loop, as a driver's callback would.
  void Open(std::function<void()> popup) {
    gAdvancedModeRoot->behaviour.onAbort = std::move(popup);
    machine.Press(Esc);
  }
};

TEST_F(Popups, AMessageBoxHasTheButtonsOfItsTypeAndOnlyTheFirstAgrees) {
  StartSetup();
  uint8_t answer = 0xFF;
  const auto ask = [&](uint8_t type) {
    Open([&answer, type] { ShowGuiMessageBox(u"Title", u"Text", type, &answer); });
  };
  ask(MessageBoxType::kOk);
  EXPECT_THAT(ShownTexts(), ElementsAre("Title", "Text", "Ok"));
  machine.Press({F10, Enter});
  EXPECT_EQ(answer, kAnswerOk);
  ask(MessageBoxType::kYesNo);
  Click("No");
  EXPECT_EQ(answer, kAnswerCancel);
  answer = 0xFF;
  ask(MessageBoxType::kOkCancel);
  EXPECT_THAT(ShownTexts(), ElementsAre("Title", "Text", "Ok", "Cancel"));
  machine.Press(Esc);
  EXPECT_EQ(answer, kAnswerCancel);
  EXPECT_EQ(Focused(), "System Language");
}

TEST_F(Popups, AMenuSucceedsOnlyWhenARowIsChosenThisTime) {
  StartSetup();
  POST_MENU_ITEM items[3] = {};
  items[0].stringId = kHiddenMenuItemId;
  items[1].stringId = static_cast<uint16_t>(StringId::Monday);
  items[2].stringId = static_cast<uint16_t>(StringId::Friday);
  EFI_STATUS status = EFI_NOT_READY;
  uint16_t selection = 0;
  const auto open = [&](uint16_t count) {
    Open([&, count] { status = ShowGuiPostMenu(nullptr, 0, 0xFFFF, items, count, &selection); });
  };
  open(3);
  Click("Friday");
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(selection, 2);
  open(3);
  Click("Ok");
  EXPECT_EQ(std::exchange(status, EFI_NOT_READY), EFI_UNSUPPORTED);
  open(1);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_TRUE(Shows("No Valid File"));
}

TEST_F(Popups, TextIsEnteredUpToTheBuffersSizeUnlessCancelled) {
  StartSetup();
  char16_t name[4] = {};
  for (const auto& [text, button] : {std::pair{u"abcde", "Ok"}, {u"xy", "Cancel"}}) {
    Open([&name] { ShowGuiTextEntryBox(nullptr, 0, 0, name); });
    machine.Type(text);
    Click(button);
    EXPECT_EQ(std::u16string(name), u"abc") << button;
    EXPECT_TRUE(Shows("System Date"));
  }
}

TEST_F(Popups, ProgressStopsAt99AndThenShowsDots) {
  void* handle = nullptr;
  const auto show = [&handle](ProgressBoxAction action, size_t percent) {
    return ShowGuiProgressBox(action, u"Title", u"Text", nullptr, percent, &handle, nullptr);
  };
  EXPECT_EQ(show(ProgressBoxAction::Open, 0), EFI_NOT_READY);
  StartSetup();
  Texts lines;
  Open([&] {
    show(ProgressBoxAction::Open, 0);
    for (const size_t percent : {50, 99, 100, 100}) {
      show(ProgressBoxAction::Update, percent);
      lines.push_back(ShownTexts().at(2));
    }
    show(ProgressBoxAction::Close, 0);
  });
  Wait();
  EXPECT_THAT(lines,
              ElementsAre("Progress: 50%", "Progress: 99%", "Progress: 99%.", "Progress: 99%.."));
  EXPECT_TRUE(Shows("System Date"));
}

}  // namespace
