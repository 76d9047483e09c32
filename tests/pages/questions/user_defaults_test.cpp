// User defaults kept in an earlier boot, or before the machine changed, restored onto the machine
// of now.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/languages.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/setup_variables.h"
#include "tests/engine/edit_cache.h"
#include "tests/engine/form_driver.h"
#include "tests/pages/setup_test.h"

namespace {

using sim::key::Enter;
using sim::key::F10;
using testing::ElementsAre;

constexpr EFI_GUID kBoardVariableGuid = "C47E2B90-5A13-4D86-B2F1-6E08D93A7C15"_guid;
constexpr char kDoNotFit[] = "Some of the user defaults do not fit this firmware";

class UserDefaults : public SetupTest {
 protected:
  // The first save stores what the board works out at each save, and leaves the rest to the
  // defaults.
  void KeepUserDefaults() {
    ConfirmExitItem("Save Changes");
    ConfirmExitItem("Save as User Defaults");
  }
  // The store as it is before the kept defaults are restored is kept as `before`.
  void Restore() {
    before = machine.variables.All();
    ConfirmExitItem("Restore User Defaults");
  }
  // Answers the notice that some of them do not fit, when it comes.
  bool ToldTheyDoNotFit() {
    if (!Shows(kDoNotFit)) return false;
    machine.Press(Enter);
    Wait();
    return true;
  }
  std::vector<std::string> Changed() const { return machine.variables.ChangedSince(before); }

  std::vector<sim::Variable> before;
};

// What the machine has gained since the defaults were kept, and the row of the tab that it brings.
struct MACHINE_CHANGE {
  const char* name;
  const char* keptWith;  // board options
  const char* now;
  bool usbDriveAdded;
  const char* tab;
  const char* row;
};

class MachineChanges : public UserDefaults, public testing::WithParamInterface<MACHINE_CHANGE> {};

// The count of other drivers' pages, or of legacy device groups, was kept with the defaults.
TEST_P(MachineChanges, CountsOfTheMachineStayAsTheyAreNow) {
  const MACHINE_CHANGE& change = GetParam();
  machine.AddSataDrive();
  InEarlierBoot([&] {
    StartSetup(change.keptWith);
    KeepUserDefaults();
  });
  if (change.usbDriveAdded) machine.AddUsbDrive();
  StartSetup(change.now);
  OpenForm(change.tab);
  const Texts rows = RowPrompts();
  ASSERT_EQ(std::ranges::count(rows, change.row), 1);
  Restore();
  OpenForm(change.tab);
  EXPECT_EQ(RowPrompts(), rows);
  EXPECT_FALSE(ToldTheyDoNotFit());
  ConfirmExitItem("Save Changes");
  EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar"));
}

INSTANTIATE_TEST_SUITE_P(All, MachineChanges,
                         testing::Values(MACHINE_CHANGE{"PageCount", "no-lighting", "", false,
                                                        "Advanced", "Lighting Controller"},
                                         MACHINE_CHANGE{"LegacyGroups", "legacy-bios",
                                                        "legacy-bios", true, "Boot",
                                                        "USB Device BBS Priorities"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A blob of entries as an older or a newer firmware keeps them: Setup of another size, with Fast
// Boot on, and the boot timeout, which fits.
sim::Bytes KeptEntry(uint32_t index, const EFI_GUID& guid, std::u16string name,
                     const sim::Bytes& value) {
  name.resize(40);
  return sim::Pack(index, static_cast<uint16_t>(value.size()), guid, name, value);
}

class OtherSetupSize : public UserDefaults, public testing::WithParamInterface<size_t> {};

TEST_P(OtherSetupSize, IsNotLaidOverTodaysAndIsReported) {
  const size_t size = GetParam();
  InEarlierBoot([this] {
    StartSetup();
    ConfirmExitItem("Save Changes");
  });
  sim::Bytes setup(size);
  setup[SetupByte::kFastBoot] = 1;
  machine.variables.Set(
      u"UserDefaults", kBoardVariableGuid,
      sim::Pack(uint32_t{2}, KeptEntry(0, UVO_SETUP_VARIABLE_GUID, u"Setup", setup),
                KeptEntry(2, EFI_GLOBAL_VARIABLE, u"Timeout", {7, 0})),
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
  StartSetup();
  Restore();
  const bool fits = size == kSetupVariableSize;
  EXPECT_EQ(ToldTheyDoNotFit(), !fits);
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), fits ? "Enabled" : "Disabled");
  ConfirmExitItem("Save Changes");
  if (fits) {
    EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar", "Setup", "Timeout"));
  } else {
    EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar", "Timeout"));
  }
}

INSTANTIATE_TEST_SUITE_P(All, OtherSetupSize, testing::Values(400, 500, kSetupVariableSize));

// A card of which the board may have two, each with its choice in a store of the same GUID and
// name.
class Cards : public UserDefaults {
 protected:
  static void AddCard(std::optional<FormDriver>& card, uint8_t choice) {
    card.emplace(Forms(), Strings());
    card->block = ifr::Bytes(16);
    card->block[0] = choice;
  }
  static ifr::Bytes Forms() {
    return ifr::FormSet(kCardGuid,
                        {ifr::VarStore(1, kCardGuid, "Data", 16),
                         ifr::Form(1, {ifr::OneOf({10, 0}, {ifr::Option(0), ifr::Option(1)})})});
  }
  static FormDriver::Strings Strings() {
    return {{ifr::kFormSetTitle, u"Card"}, {10, u"Choice"}, {100, u"V0"}, {101, u"V1"}};
  }
  // Fast Boot is on in the kept defaults too, but was never saved.
  void KeepWithFastBoot() {
    ConfirmExitItem("Save Changes");
    OpenForm("Boot");
    Choose("Fast Boot", "Enabled");
    ConfirmExitItem("Save as User Defaults");
  }

  static constexpr EFI_GUID kCardGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000040"_guid;
};

// The cards' choices when the defaults were kept, in the order in which they registered, and how
// many cards there are now, each with V0.
struct CARD_COUNTS {
  const char* name;
  std::vector<uint8_t> kept;
  size_t now;
};

class CardCounts : public Cards, public testing::WithParamInterface<CARD_COUNTS> {};

// Card 1's V1 was kept while it was alone, and now card 2 registers first; or two cards' values
// were kept, and one card is left. Which card a kept value was of, the blob cannot tell, so no
// card gets one. The rest is restored.
TEST_P(CardCounts, KeptValuesOfAStoreNameOfSeveralCardsGoToNone) {
  InEarlierBoot([this] {
    std::vector<std::optional<FormDriver>> cards(GetParam().kept.size());
    for (size_t card = 0; card < cards.size(); ++card) AddCard(cards[card], GetParam().kept[card]);
    StartSetup();
    KeepWithFastBoot();
  });
  std::vector<std::optional<FormDriver>> cards(GetParam().now);
  for (std::optional<FormDriver>& card : cards) AddCard(card, 0);
  StartSetup();
  Restore();
  EXPECT_TRUE(ToldTheyDoNotFit());
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  ConfirmExitItem("Save Changes");
  for (const std::optional<FormDriver>& card : cards) {
    EXPECT_EQ(card->block[0], 0);
    EXPECT_EQ(card->routes, 0u);
  }
  EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar", "Setup"));
}

INSTANTIATE_TEST_SUITE_P(All, CardCounts,
                         testing::Values(CARD_COUNTS{"OneKeptTwoNow", {1}, 2},
                                         CARD_COUNTS{"TwoKeptOneNow", {0, 1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card withdrew its forms after the defaults were kept and registered them again, under
// another handle: its store has a new record, which is the one that a save sends.
TEST_F(Cards, AFormSetRegisteredAgainGetsItsKeptValues) {
  std::optional<FormDriver> card;
  AddCard(card, 0);
  StartSetup();
  ConfirmExitItem("Save Changes");
  OpenForm("Advanced", {"Card"});
  Choose("Choice", "V1");
  ConfirmExitItem("Save as User Defaults");
  card->Withdraw();
  card->handle = card->AddFormSet(Forms(), Strings());
  Wait();
  Restore();
  EXPECT_FALSE(ToldTheyDoNotFit());
  OpenForm("Advanced", {"Card"});
  EXPECT_EQ(RowValue("Choice"), "V1");
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(card->block[0], 1);
  EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar"));
}

// A card whose settings are a UEFI variable of its own, which the first save that changes one makes
// at the size that the card's forms declare.
struct CARD_STORE {
  const char* name;
  uint16_t keptSize;  // that its forms declared when the defaults were kept
  bool fits;
};

class CardStores : public UserDefaults, public testing::WithParamInterface<CARD_STORE> {
 protected:
  static ifr::Bytes Forms(uint16_t size) {
    return ifr::FormSet(
        kTunerGuid,
        {ifr::EfiVarStore(1, kTunerGuid, "Tune", size),
         ifr::Form(1, {ifr::OneOf({10, kChoiceOffset}, {ifr::Option(0), ifr::Option(1)})})});
  }
  static FormDriver::Strings Strings() {
    return {{ifr::kFormSetTitle, u"Tuner"}, {10, u"Choice"}, {100, u"V0"}, {101, u"V1"}};
  }
  // The tab shows the card's form again when it was left there.
  void OpenTuner() {
    OpenForm("Advanced");
    if (std::ranges::count(RowPrompts(), "Choice") == 0) OpenForm("Advanced", {"Tuner"});
  }
  void Pick(std::string_view option) {
    OpenTuner();
    Choose("Choice", option);
  }
  static sim::Bytes Holding(uint16_t size, uint8_t choice) {
    sim::Bytes value(size);
    value[kChoiceOffset] = choice;
    return value;
  }

  static constexpr EFI_GUID kTunerGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000041"_guid;
  static constexpr uint16_t kChoiceOffset = 12;
  static constexpr uint16_t kSize = 16;
};

// V1 is kept before the card's variable exists; the first save makes it, and V0 is saved since.
// Or V1 was kept by a firmware of the card whose variable was shorter, and it has grown since:
// then the kept value does not fit, and setup says so.
TEST_P(CardStores, AValueKeptBeforeTheFirstSaveFitsTheVariableThatItMade) {
  const CARD_STORE& card = GetParam();
  if (card.keptSize != kSize) {
    InEarlierBoot([&] {
      machine.variables.Set(u"Tune", kTunerGuid, Holding(card.keptSize, 1));
      const FormDriver earlier(Forms(card.keptSize), Strings());
      StartSetup();
      KeepUserDefaults();
    });
    machine.variables.Set(u"Tune", kTunerGuid, Holding(kSize, 0));
  }
  const FormDriver tuner(Forms(kSize), Strings());
  StartSetup();
  if (card.keptSize == kSize) {
    ConfirmExitItem("Save Changes");
    ASSERT_FALSE(machine.variables.Has(u"Tune", kTunerGuid));
    Pick("V1");
    ConfirmExitItem("Save as User Defaults");
    ConfirmExitItem("Save Changes");
    ASSERT_EQ(machine.variables.Get(u"Tune", kTunerGuid), Holding(kSize, 1));
    Pick("V0");
    ConfirmExitItem("Save Changes");
  }
  Restore();
  EXPECT_EQ(ToldTheyDoNotFit(), !card.fits);
  OpenTuner();
  EXPECT_EQ(RowValue("Choice"), card.fits ? "V1" : "V0");
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(machine.variables.Get(u"Tune", kTunerGuid), Holding(kSize, card.fits ? 1 : 0));
  if (card.fits) {
    EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar", "Tune"));
  } else {
    EXPECT_THAT(Changed(), ElementsAre("ResetPending", "SetUpdateCountVar"));
  }
}

INSTANTIATE_TEST_SUITE_P(All, CardStores,
                         testing::Values(CARD_STORE{"KeptBeforeItsFirstSave", 16, true},
                                         CARD_STORE{"KeptWhenItWasShorter", 13, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy of the kept defaults is refused. Setup says so, as when a save fails, and nothing has
// changed: the edit is still shown, no reset is due, and F10 stores the edit alone.
TEST_F(UserDefaults, ARestoreThatCannotRunSaysSoAndChangesNothing) {
  StartSetup();
  KeepUserDefaults();
  OpenForm("Boot");
  Choose("Fast Boot", "Enabled");
  const std::vector<sim::Bytes> edited = CopyEditCache();
  ASSERT_FALSE(gResetRequired);
  before = machine.variables.All();
  OpenForm("Exit");
  SelectRow("Restore User Defaults");
  machine.Press(Enter);
  Wait();
  machine.pool.FailNextOfSize(gVariableCache.View(kUserDefaultsVariable).size());
  machine.Press(Enter);
  Wait();
  EXPECT_TRUE(Shows("The user defaults could not be restored."));
  machine.Press(Enter);
  Wait();
  EXPECT_FALSE(Shows("The user defaults could not be restored."));
  EXPECT_EQ(CopyEditCache(), edited);
  EXPECT_FALSE(gResetRequired);
  OpenForm("Boot");
  EXPECT_EQ(RowValue("Fast Boot"), "Enabled");
  machine.Press(F10);
  Wait();
  EXPECT_TRUE(Shows("Fast Boot [Disabled]->[Enabled]"));
  machine.Press(Enter);
  Wait();
  // Besides the edit, what the save review writes at each save.
  EXPECT_THAT(Changed(),
              ElementsAre("BiosEventLog", "FPLayoutOrder", "SetUpdateCountVar", "Setup", "StarL"));
  EXPECT_EQ(machine.variables.Get(u"Setup", UVO_SETUP_VARIABLE_GUID)[SetupByte::kFastBoot], 1);
}

// Kept in English; French was chosen since, and is stored at once. After the restore setup shows
// the kept language, which is the one stored, as after F2.
TEST_F(UserDefaults, TheKeptLanguageIsShownAndStored) {
  StartSetup();
  KeepUserDefaults();
  machine.Click(250, 62);
  Click("Français");
  Wait();
  ASSERT_EQ(ReadPlatformLanguage(), "fr-FR");
  before = machine.variables.All();
  OpenForm("Quitter");
  SelectRow("Rétablir les valeurs personnelles");
  Confirm(Enter);
  EXPECT_EQ(GetDisplayLanguage(), "en-US");
  EXPECT_EQ(ReadPlatformLanguage(), "en-US");
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(GetDisplayLanguage(), "en-US");
  EXPECT_THAT(Changed(), ElementsAre("PlatformLang", "ResetPending", "SetUpdateCountVar"));
}

}  // namespace
