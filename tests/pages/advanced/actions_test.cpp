#include <algorithm>

#include "engine/base/languages.h"
#include "engine/model/setup_run.h"
#include "pages/actions/change_list.h"
#include "platform/protocols/setup_variables.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;
using testing::ElementsAre;

constexpr size_t kFastBootByte = 4;
constexpr char kNoChanges[] = "You have not made any changes to the BIOS settings.";

class SetupActions : public SetupTest {
 protected:
  void EnableFastBoot() {
    OpenForm("Boot");
    Choose("Fast Boot", "Enabled");
  }
  uint8_t StoredFastBoot() {
    return machine.variables.Get(u"Setup", UVO_SETUP_VARIABLE_GUID).at(kFastBootByte);
  }
  bool HasEventLog() { return machine.variables.Has(u"BiosEventLog", ZELT_VARIABLE_GUID); }
  bool WasReset() { return machine.State() == sim::RunState::Reset; }
};

TEST_F(SetupActions, TheReviewListsWhatDiffersAndLogsEveryReviewThatFoundSomething) {
  StartSetup();
  EnableFastBoot();
  Choose("Fast Boot", "Disabled");
  machine.Press(F10);
  EXPECT_TRUE(Shows(kNoChanges));
  machine.Press(Esc);

  Choose("Fast Boot", "Enabled");
  machine.Press(F10);
  EXPECT_TRUE(Shows("Fast Boot [Disabled]->[Enabled]"));
  Click("Cancel");
  EXPECT_EQ(StoredFastBoot(), 0);
  Confirm(F10);
  EXPECT_TRUE(WasReset());
  EXPECT_EQ(StoredFastBoot(), 1);
  EXPECT_EQ(machine.variables.Find(u"BiosEventLog", ZELT_VARIABLE_GUID)->attributes,
            kStoredRuntimeVariable);
  const std::u16string line = u"Fast Boot [Disabled]->[Enabled]";
  EXPECT_THAT(ReadEventLog(), ElementsAre(testing::SizeIs(21), line, testing::SizeIs(21), line));
}

TEST_F(SetupActions, TheEventLogMayLackItsLastTerminatorAndHaveAnOddSize) {
  machine.variables.Set(u"BiosEventLog", ZELT_VARIABLE_GUID, {'Q', 0, 0, 0, 'X', 0, 'Y', 0, 'Z'});
  StartSetup();
  Click("Last Modified");
  EXPECT_THAT(ShownTexts(), ElementsAre("Last modified", testing::_, "Q", "XY", "Cancel"));
}

TEST_F(SetupActions, ARefusedSaveWritesNothingAndKeepsTheEdits) {
  StartSetup();
  EnableFastBoot();
  OpenForm("Advanced", {"CPU Configuration"});
  TypeInto("Shutdown Temperature (°C)", u"70");
  machine.variables.writes.clear();
  for (const char* item : {"Save Changes & Reset", "Save Changes & Exit", "Save Changes"}) {
    ConfirmExitItem(item);
    EXPECT_TRUE(Shows("must not be below")) << item;
    machine.Press(Enter);
  }
  EXPECT_THAT(machine.variables.writes, ElementsAre());
  EXPECT_FALSE(gChangesSaved);
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
}

TEST_F(SetupActions, AFailedWriteIsReportedAndSetupStays) {
  StartSetup();
  EnableFastBoot();
  machine.variables.RefuseWrites(u"Setup");
  ConfirmExitItem("Save Changes & Exit");
  EXPECT_TRUE(Shows("Some settings could not be saved."));
  machine.Press(Enter);
  EXPECT_TRUE(Shows("Discard Changes & Exit"));
}

TEST_F(SetupActions, TheVendorVariablesAreWrittenOnlyAfterTheSettingsWereSaved) {
  const std::vector<std::u16string> vendorVariables = {u"BiosEventLog", u"StarL", u"FPLayoutOrder"};
  const auto writtenVendorVariables = [&] {
    std::vector<std::u16string> written;
    for (const std::u16string& name : machine.variables.writes) {
      if (std::ranges::count(vendorVariables, name) != 0) written.push_back(name);
    }
    return written;
  };
  StartSetup();
  EnableFastBoot();
  machine.variables.RefuseWrites(u"Setup");
  machine.variables.writes.clear();
  ConfirmExitItem("Save Changes & Exit");
  EXPECT_TRUE(Shows("Some settings could not be saved."));
  machine.Press(Enter);
  Confirm(F10);
  EXPECT_TRUE(Shows("Some settings could not be saved."));
  machine.Press(Enter);
  EXPECT_THAT(writtenVendorVariables(), ElementsAre());
  EXPECT_FALSE(HasEventLog());

  machine.variables.AllowWrites();
  Confirm(F10);
  EXPECT_TRUE(WasReset());
  EXPECT_EQ(StoredFastBoot(), 1);
  EXPECT_THAT(writtenVendorVariables(), testing::UnorderedElementsAreArray(vendorVariables));
  EXPECT_THAT(ReadEventLog(), testing::Contains(u"Fast Boot [Disabled]->[Enabled]"));
}

TEST_F(SetupActions, PreviousValuesAndDefaultsOfBothKindsComeBack) {
  StartSetup();
  EnableFastBoot();
  ConfirmExitItem("Save Changes");
  ConfirmExitItem("Save as User Defaults");
  OpenForm("Boot");
  Confirm(F5);
  EXPECT_EQ(RowValue("Fast Boot"), "Disabled");
  Confirm(F2);
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  Confirm(F5);
  ConfirmExitItem("Restore User Defaults");
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
}

// A full store takes no new variable, such as the first user defaults, while those of an earlier
// save, which keep their size, can still be written over.
TEST_F(SetupActions, RefusedUserDefaultsLeaveNothingForTheNextSave) {
  StartSetup();
  ConfirmExitItem("Save Changes");
  machine.variables.full = true;
  EnableFastBoot();
  ConfirmExitItem("Save as User Defaults");
  EXPECT_TRUE(Shows("Some settings could not be saved."));
  machine.Press(Enter);
  Wait();
  machine.Press(F10);
  Wait();
  machine.Press(Enter);
  Wait();
  EXPECT_FALSE(Shows("Some settings could not be saved."));
  EXPECT_TRUE(WasReset());
  EXPECT_EQ(StoredFastBoot(), 1);
  EXPECT_EQ(std::ranges::count(machine.variables.writes, u"UserDefaults"), 0);
}

TEST_F(SetupActions, EscapeOnATopFormAsksAndThenDiscardsAndShowsTheFrontPage) {
  StartSetup();
  EnableFastBoot();
  machine.Press(Esc);
  EXPECT_THAT(ShownTexts(),
              ElementsAre("Exit Without Saving", "Quit without saving?", "Ok", "Cancel"));
  machine.Press(Esc);
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  Confirm(Esc);
  EXPECT_TRUE(Shows("Start"));
  EXPECT_THAT(BuildChangeList(), ElementsAre());
  EXPECT_EQ(StoredFastBoot(), 0);
}

struct EXIT_CASE {
  const char* item;
  bool saves;
  bool resets;
};

class ExitItem : public SetupActions, public testing::WithParamInterface<EXIT_CASE> {};

TEST_P(ExitItem, SavesAndResetsAsItSaysAndLogsNothing) {
  StartSetup();
  EnableFastBoot();
  ConfirmExitItem(GetParam().item);
  EXPECT_EQ(StoredFastBoot() != 0, GetParam().saves);
  EXPECT_EQ(WasReset(), GetParam().resets);
  EXPECT_FALSE(HasEventLog());
}

INSTANTIATE_TEST_SUITE_P(All, ExitItem,
                         testing::Values(EXIT_CASE{"Save Changes & Exit", true, false},
                                         EXIT_CASE{"Discard Changes & Exit", false, false},
                                         EXIT_CASE{"Discard Changes & Reset", false, true}));

enum class Discard { EscapeToTheFrontPage, PreviousValues, DiscardAndExit, DiscardAndReset };

class LanguageDiscard : public SetupActions,
                        public testing::WithParamInterface<std::tuple<Discard, bool>> {
 protected:
  void ConfirmGermanExitItem(std::string_view item) {
    OpenForm("Beenden");
    SelectRow(item);
    Confirm(Enter);
  }
};

// The language is stored when it is chosen. Every discard takes it back to the one that setup
// opened with, or that a save kept since, both in the store and on the screen.
TEST_P(LanguageDiscard, TakesTheLanguageBackToTheOneOpenedWithOrSaved) {
  const auto [discard, saved] = GetParam();
  StartSetup();
  machine.Click(250, 62);
  Click("Deutsch");
  Wait();
  ASSERT_EQ(ReadPlatformLanguage(), "de-DE");
  if (saved) ConfirmGermanExitItem("Änderungen speichern");

  switch (discard) {
    case Discard::EscapeToTheFrontPage: Confirm(Esc); break;
    case Discard::PreviousValues: Confirm(F2); break;
    case Discard::DiscardAndExit: ConfirmGermanExitItem("Verwerfen und beenden"); break;
    case Discard::DiscardAndReset: ConfirmGermanExitItem("Verwerfen und neu starten"); break;
  }
  const std::string kept = saved ? "de-DE" : "en-US";
  EXPECT_EQ(ReadPlatformLanguage(), kept);
  EXPECT_EQ(WasReset(), discard == Discard::DiscardAndReset);
  if (!WasReset()) {
    EXPECT_EQ(GetDisplayLanguage(), kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, LanguageDiscard,
    testing::Combine(testing::Values(Discard::EscapeToTheFrontPage, Discard::PreviousValues,
                                     Discard::DiscardAndExit, Discard::DiscardAndReset),
                     testing::Bool()));

}  // namespace
