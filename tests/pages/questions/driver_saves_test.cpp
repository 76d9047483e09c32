// What a save sends to other drivers' stores, by every way there is to save.
#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "engine/forms/question_fields.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_run.h"
#include "platform/uefi/variables.h"
#include "tests/engine/form_driver.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;

constexpr char kSaveFailed[] = "Some settings could not be saved.";

// Other drivers' form sets, which setup lists under Advanced.
class DriverForms : public SetupTest {
 protected:
  // The Advanced tab keeps the form that was open last.
  void ShowForm(std::string_view formSet) {
    OpenForm("Advanced");
    if (std::ranges::count(RowPrompts(), formSet) == 0) {
      machine.Press(Esc);
      Wait();
    }
    Activate(formSet);
    Wait();
  }

  bool InSetup() const {
    return machine.State() != sim::RunState::Reset && gPostStatus == PostStatus::InSetup;
  }
};

class DriverSaves;

struct SAVE_PATH {
  const char* name;
  void (DriverSaves::*save)();
  bool endsSetup;  // no second save follows in the same setup run
  // What the form's ACTION asks for once it has CHANGED, for the saves from a form.
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
};

// Two cards, each with a choice and an ACTION to commit it, in a store of their own. The first
// counts what it is sent, as a driver does that makes something of each configuration, and has a
// second form set whose choice is the next byte of the same store. The second card answers neither
// a read nor a write of the name that its own form gives its store. The second form set also
// shows the first byte, as "Shared". A tuner keeps its store in a UEFI variable, with a flag at
// its third byte that it sets itself.
class DriverSaves : public DriverForms, public testing::WithParamInterface<SAVE_PATH> {
 public:
  // The ways to save.
  void SaveReview() { Confirm(F10); }
  void SaveAndExit() { ConfirmExitItem("Save Changes & Exit"); }
  void SaveChanges() { ConfirmExitItem("Save Changes"); }
  // The ACTION of the form of `committed`.
  void Commit() {
    ShowForm(committed);
    Activate("Commit");
    Wait();
  }

 protected:
  void SetUp() override {
    card.emplace(Forms(kDriverGuid, kDriverGuid, 0), Strings(u"Card"));
    card->block = ifr::Bytes(16);
    card->AddFormSet(Forms(kPortsGuid, kDriverGuid, 1, true), Strings(u"Ports"), kPortsGuid);
    refusing.emplace(Forms(kOtherGuid, kOtherGuid, 0), Strings(u"Platform"));
    refusing->routeStatus = EFI_NOT_FOUND;
    machine.variables.Set(kTuneVariable, kTunerGuid, sim::Bytes(16));
    tuner.emplace(TunerForms(), Strings(u"Tuner"));
    AnswerCommits({&*card, &*refusing, &*tuner});
    StartSetup();
  }

  // The ACTION of each of their forms asks for `request` once it has CHANGED.
  void AnswerCommits(std::initializer_list<FormDriver*> drivers) {
    for (FormDriver* driver : drivers) {
      driver->onCallback = [this](const FormDriver::Call& call) {
        if (call.action != EFI_BROWSER_ACTION_CHANGED || call.questionId != kCommit) {
          return EFI_UNSUPPORTED;
        }
        *call.request = request;
        return EFI_SUCCESS;
      };
    }
  }

  static ifr::Bytes Forms(const EFI_GUID& guid, const EFI_GUID& store, uint16_t offset,
                          bool showsFirstByte = false) {
    ifr::List questions{
        ifr::OneOf({10, offset}, {ifr::Option(0), ifr::Option(1)}),
        ifr::Ask(IfrOp::Action, {.id = kCommit, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0}, {},
                 uint16_t{0})};
    if (showsFirstByte) questions.push_back(ifr::OneOf({11, 0}, {ifr::Option(0), ifr::Option(1)}));
    return ifr::FormSet(guid, {ifr::VarStore(1, store, "Data", 16), ifr::Form(1, questions)});
  }

  static ifr::Bytes TunerForms() {
    return ifr::FormSet(
        kTunerGuid,
        {ifr::EfiVarStore(1, kTunerGuid, "Tune", 16),
         ifr::Form(1, {ifr::OneOf({10, 0}, {ifr::Option(0), ifr::Option(1)}),
                       ifr::Ask(IfrOp::Action,
                                {.id = kCommit, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0}, {},
                                uint16_t{0}),
                       ifr::OneOf({13, 2}, {ifr::Option(0), ifr::Option(1)})})});
  }

  static FormDriver::Strings Strings(std::u16string title) {
    return {{ifr::kFormSetTitle, std::move(title)},
            {10, u"Choice"},
            {11, u"Shared"},
            {12, u"Commit"},
            {13, u"Flag"},
            {100, u"V0"},
            {101, u"V1"}};
  }

  void Pick(std::string_view formSet, std::string_view option) {
    ShowForm(formSet);
    Choose("Choice", option);
  }

  void Save() { (this->*GetParam().save)(); }

  // Picks in that form set and saves; a save from a form commits from that one.
  void PickAndSave(std::string_view formSet, std::string_view option) {
    committed = formSet;
    Pick(formSet, option);
    Save();
  }

  // Ports has an edit of its own while Card's choice, which Ports shows as "Shared", is saved; then
  // Ports is on screen.
  void SaveCardWhilePortsHasAnEdit() {
    Pick("Ports", "V1");
    PickAndSave("Card", "V1");
    ShowForm("Ports");
  }

  // Choice of Card is the store's first byte, and Choice of Ports its second.
  void ExpectBothEditsStored() const {
    EXPECT_EQ(card->block[0], 1);
    EXPECT_EQ(card->block[1], 1);
  }

  size_t TuneWrites() const { return std::ranges::count(machine.variables.writes, kTuneVariable); }

  // What the store holds now is what ChangedVariables compares with.
  void RememberStore() { before = machine.variables.All(); }
  // The first full save also stores what the board works out at each save, which no edit changed.
  void SaveWhatTheBoardWorksOut() { ConfirmExitItem("Save Changes"); }
  // The variables that were made, changed or deleted since, beside setup's own records of its
  // saves and its pages.
  std::vector<std::string> ChangedVariables() const {
    std::vector<std::string> changed = machine.variables.ChangedSince(before);
    std::erase_if(changed, [](const std::string& name) {
      return std::ranges::count(kSaveRecords, name) != 0;
    });
    return changed;
  }

  static constexpr EFI_GUID kPortsGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000010"_guid;
  static constexpr EFI_GUID kTunerGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000011"_guid;
  static constexpr char16_t kTuneVariable[] = u"Tune";
  static constexpr EFI_QUESTION_ID kCommit = 12;
  static constexpr std::array<std::string_view, 5> kSaveRecords{
      "ResetPending", "SetUpdateCountVar", "BiosEventLog", "StarL", "FPLayoutOrder"};
  std::vector<sim::Variable> before;
  std::string_view committed = "Card";
  EFI_BROWSER_ACTION_REQUEST request = GetParam().request;
  std::optional<FormDriver> card;
  std::optional<FormDriver> refusing;
  std::optional<FormDriver> tuner;
};

TEST_P(DriverSaves, ASaveWithoutAChangeSendsNothingAndIsNoError) {
  Save();
  EXPECT_EQ(card->routes, 0u);
  EXPECT_EQ(refusing->routes, 0u);
  EXPECT_EQ(TuneWrites(), 0u);
  EXPECT_FALSE(Shows(kSaveFailed));
}

TEST_P(DriverSaves, AChangeIsSentOnceAndASecondSaveSendsNothing) {
  Pick("Card", "V1");
  Save();
  EXPECT_EQ(card->routes, 1u);
  EXPECT_EQ(card->block[0], 1);
  EXPECT_EQ(refusing->routes, 0u);
  if (GetParam().endsSetup) return;
  Save();
  EXPECT_EQ(card->routes, 1u);
  EXPECT_FALSE(Shows(kSaveFailed));
}

TEST_P(DriverSaves, AChangeThatTheDriverRefusesIsReportedAndStaysShown) {
  committed = "Platform";
  Pick("Platform", "V1");
  Save();
  EXPECT_TRUE(Shows(kSaveFailed));
  machine.Press(Enter);
  Wait();
  EXPECT_TRUE(InSetup());
  EXPECT_FALSE(gChangesSaved);
  EXPECT_EQ(card->routes, 0u);
  ShowForm("Platform");
  EXPECT_EQ(RowValue("Choice"), "V1");
}

// Each form set of the card's driver has a copy of the one store, and an edit in one of them must
// not take the other's back, in one save or in two.
TEST_P(DriverSaves, AnEditInEachFormSetOfOneStoreIsKept) {
  Pick("Card", "V1");
  Pick("Ports", "V1");
  // A form commits only its own edits.
  if (GetParam().request != EFI_BROWSER_ACTION_REQUEST_NONE) Save();
  committed = "Ports";
  Save();
  ExpectBothEditsStored();
  EXPECT_FALSE(Shows(kSaveFailed));
}

// A save that leaves setup running shows what the driver now holds in the other form set, unless
// that one has an edit of its own still to save; a save from there keeps the first edit.
TEST_P(DriverSaves, ASecondSaveFromAnotherFormSetShowsAndKeepsTheFirstEdit) {
  if (GetParam().endsSetup) return;
  PickAndSave("Card", "V1");
  ShowForm("Ports");
  EXPECT_EQ(RowValue("Shared"), "V1");
  PickAndSave("Ports", "V1");
  ExpectBothEditsStored();
  EXPECT_EQ(card->routes, 2u);
}

TEST_P(DriverSaves, AnEditInTheOtherFormSetOutlivesASave) {
  if (GetParam().endsSetup) return;
  SaveCardWhilePortsHasAnEdit();
  EXPECT_EQ(RowValue("Choice"), "V1");
  committed = "Ports";
  Save();
  ExpectBothEditsStored();
  EXPECT_FALSE(Shows(kSaveFailed));
}

// A byte that no question shows, such as a count that the driver keeps, changes after setup read
// the store.
TEST_P(DriverSaves, WhatTheDriverChangedItselfIsKept) {
  card->block[8] = 7;
  PickAndSave("Card", "V1");
  EXPECT_EQ(card->block[0], 1);
  EXPECT_EQ(card->block[8], 7);
  EXPECT_FALSE(Shows(kSaveFailed));
}

// The same for a store that is a UEFI variable: the driver raised its flag, and counted, after
// setup read it. The variable is written once, with the choice and with both.
TEST_P(DriverSaves, WhatTheDriverChangedInItsUefiVariableIsKept) {
  sim::Bytes tune(16);
  tune[2] = 1;
  tune[8] = 7;
  machine.variables.Set(kTuneVariable, kTunerGuid, tune);
  PickAndSave("Tuner", "V1");
  tune[0] = 1;
  EXPECT_EQ(machine.variables.Get(kTuneVariable, kTunerGuid), tune);
  EXPECT_EQ(TuneWrites(), 1u);
  EXPECT_FALSE(Shows(kSaveFailed));
  if (GetParam().endsSetup) return;
  ShowForm("Tuner");
  EXPECT_EQ(RowValue("Flag"), "V1");
}

// Ports shows what the driver holds after Card's save, and the user takes its own edit back and
// picks the old value: that is a change, and is sent.
TEST_P(DriverSaves, AValuePickedAfterAnotherFormSetWasSavedIsWhatIsStored) {
  if (GetParam().endsSetup) return;
  SaveCardWhilePortsHasAnEdit();
  EXPECT_EQ(RowValue("Shared"), "V1");
  Choose("Choice", "V0");
  Choose("Shared", "V0");
  committed = "Ports";
  Save();
  EXPECT_EQ(card->block[0], 0);
  EXPECT_EQ(card->block[1], 0);
  EXPECT_FALSE(Shows(kSaveFailed));
  ShowForm("Card");
  EXPECT_EQ(RowValue("Choice"), "V0");
}

// Others write the firmware's own variables too: another driver changes the POST delay and the
// language while setup runs. A save keeps what they stored, and writes neither, unless the user
// changed it; and a save that changes nothing rewrites no variable of setup's own either.
TEST_P(DriverSaves, TheFirmwaresVariablesKeepWhatOthersStoredUnlessTheUserChangedThem) {
  if (GetParam().request != EFI_BROWSER_ACTION_REQUEST_NONE) return;  // they are the board's
  machine.variables.Set(u"Timeout", EFI_GLOBAL_VARIABLE, sim::Pack(uint16_t{9}));
  machine.variables.Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, sim::Pack("de-DE"));
  OpenForm("Boot");
  Choose("Fast Boot", "Enabled");
  RememberStore();
  machine.variables.writes.clear();
  Save();
  EXPECT_THAT(ChangedVariables(), testing::ElementsAre("Setup"));
  EXPECT_EQ(std::ranges::count(machine.variables.writes, u"Timeout") +
                std::ranges::count(machine.variables.writes, u"PlatformLang"),
            0);
  if (GetParam().endsSetup) return;
  OpenForm("Boot", {"Boot Configuration"});
  TypeInto("POST Delay (seconds)", u"5");
  RememberStore();
  Save();
  EXPECT_THAT(ChangedVariables(), testing::ElementsAre("Timeout"));
  EXPECT_EQ(machine.variables.Get(u"Timeout", EFI_GLOBAL_VARIABLE), sim::Pack(uint16_t{5}));
  EXPECT_EQ(machine.variables.Get(u"PlatformLang", EFI_GLOBAL_VARIABLE), sim::Pack("de-DE"));
  // A save that changes nothing writes no variable again, beside its own count of saves.
  machine.variables.writes.clear();
  Save();
  EXPECT_THAT(machine.variables.writes, testing::ElementsAre(u"SetUpdateCountVar"));
}

const SAVE_PATH kSavePaths[] = {
    {"SaveReview", &DriverSaves::SaveReview, true},
    {"SaveAndExit", &DriverSaves::SaveAndExit, true},
    {"SaveChanges", &DriverSaves::SaveChanges, false},
    {"FormSubmitExit", &DriverSaves::Commit, false, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT},
    {"FormApply", &DriverSaves::Commit, false, EFI_BROWSER_ACTION_REQUEST_FORM_APPLY}};

const auto kSavePathName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(All, DriverSaves, testing::ValuesIn(kSavePaths), kSavePathName);

// Stores of which setup knew nothing, or not all, when it began. Fresh keeps its settings in a UEFI
// variable of 16 bytes that it leaves to setup to make, with a choice at byte 2, a flag at byte 12
// that is on by default, another choice at byte 14, and a 2-byte value at byte 15 that runs past
// the end. Its second form set shows the same variable. Late is a card that has no data yet when
// setup begins, Made a driver that makes its UEFI variable only later, and Wide keeps a 2-byte
// number whose high byte is also a choice of its own.
class StoreMerges : public DriverSaves {
 protected:
  void SetUp() override {
    fresh.emplace(FreshForms(kFreshGuid), FreshStrings(u"Fresh"));
    fresh->AddFormSet(FreshForms(SecondFormSet(kFreshGuid)), FreshStrings(u"Fresh More"),
                      SecondFormSet(kFreshGuid));
    late.emplace(TwoChoices(kLateGuid, ifr::VarStore(1, kLateGuid, "Data", 16)),
                 FreshStrings(u"Late"));
    made.emplace(TwoChoices(kMadeGuid, ifr::EfiVarStore(1, kMadeGuid, "Made", 16)),
                 FreshStrings(u"Made"));
    wide.emplace(WideForms(), FreshStrings(u"Wide"));
    wide->block = ifr::Bytes(16);
    wide->block[0] = 3;
    AnswerCommits({&*fresh, &*late, &*made, &*wide});
    StartSetup();
  }

  static ifr::Bytes CommitAction() {
    return ifr::Ask(IfrOp::Action, {.id = kCommit, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0}, {},
                    uint16_t{0});
  }

  static ifr::List Choices() { return {ifr::Option(0), ifr::Option(1)}; }

  static ifr::Bytes FreshForms(const EFI_GUID& formSet) {
    return ifr::FormSet(
        formSet,
        {ifr::EfiVarStore(1, kFreshGuid, "Fresh", 16),
         ifr::Form(1,
                   {ifr::OneOf({10, 2}, Choices()), ifr::OneOf({11, 14}, Choices()),
                    ifr::OneOf({13, 12}, {ifr::Option(0), ifr::Option(1, EFI_IFR_OPTION_DEFAULT)}),
                    ifr::OneOf({14, 15}, {ifr::Option<uint16_t>(0), ifr::Option<uint16_t>(1)},
                               ifr::kSizeCode<uint16_t>),
                    CommitAction()})});
  }

  // Neither has a default.
  static ifr::Bytes TwoChoices(const EFI_GUID& formSet, const ifr::Bytes& store) {
    return ifr::FormSet(formSet,
                        {store, ifr::Form(1, {ifr::OneOf({10, 0}, Choices()),
                                              ifr::OneOf({11, 5}, Choices()), CommitAction()})});
  }

  static ifr::Bytes WideForms() {
    return ifr::FormSet(
        kWideGuid, {ifr::VarStore(1, kWideGuid, "Data", 16),
                    ifr::Form(1, {ifr::Numeric<uint16_t>({15, 0}), ifr::OneOf({11, 1}, Choices()),
                                  CommitAction()})});
  }

  // Card's texts, where byte 1 is a choice of its own, and those of Fresh's two further questions.
  static FormDriver::Strings FreshStrings(std::u16string title) {
    FormDriver::Strings strings = Strings(std::move(title));
    strings[11] = u"Later";
    strings[14] = u"Wide";
    strings[15] = u"Number";
    return strings;
  }

  sim::Bytes Fresh() const { return machine.variables.Get(kFreshVariable, kFreshGuid); }

  static sim::Bytes Bytes(std::initializer_list<std::pair<size_t, uint8_t>> values,
                          size_t size = 16) {
    sim::Bytes bytes(size);
    for (const auto& [at, value] : values) bytes[at] = value;
    return bytes;
  }

  // A driver's second form set that shows the same store as its first, told apart by a GUID that
  // follows the first's.
  static constexpr EFI_GUID SecondFormSet(EFI_GUID first) {
    ++first.Data4.back();
    return first;
  }

  static constexpr EFI_GUID kFreshGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000030"_guid;
  static constexpr EFI_GUID kLateGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000032"_guid;
  static constexpr EFI_GUID kMadeGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000033"_guid;
  static constexpr EFI_GUID kWideGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000034"_guid;
  static constexpr char16_t kFreshVariable[] = u"Fresh";
  std::optional<FormDriver> fresh;
  std::optional<FormDriver> late;
  std::optional<FormDriver> made;
  std::optional<FormDriver> wide;
};

// The first save makes the variable whole, with the flag's default; an edit further in is stored by
// the next save, also one from the other form set.
TEST_P(StoreMerges, AVariableNotMadeYetIsMadeAtItsDeclaredSize) {
  PickAndSave("Fresh", "V1");
  EXPECT_EQ(Fresh(), Bytes({{2, 1}, {12, 1}}));
  EXPECT_FALSE(Shows(kSaveFailed));
  if (GetParam().endsSetup) return;
  committed = "Fresh More";
  ShowForm("Fresh More");
  Choose("Later", "V1");
  Save();
  EXPECT_EQ(Fresh(), Bytes({{2, 1}, {12, 1}, {14, 1}}));
  EXPECT_FALSE(Shows(kSaveFailed));
}

// The driver made its variable while setup ran, in the 8 bytes of an older structure: the old bytes
// stay, and the rest is made as for a new one.
TEST_P(StoreMerges, AVariableMadeShorterThanDeclaredGrowsToItsSizeForAnEditPastItsEnd) {
  machine.variables.Set(kFreshVariable, kFreshGuid, Bytes({{0, 7}, {2, 1}}, 8));
  committed = "Fresh";
  ShowForm("Fresh");
  Choose("Later", "V1");
  Save();
  EXPECT_EQ(Fresh(), Bytes({{0, 7}, {2, 1}, {12, 1}, {14, 1}}));
  EXPECT_FALSE(Shows(kSaveFailed));
}

// The variable is made with the other edit, and no byte past its declared size is written.
TEST_P(StoreMerges, AnEditPastTheDeclaredSizeIsReportedAndNotWritten) {
  committed = "Fresh";
  ShowForm("Fresh");
  Choose("Wide", "V1");
  Choose("Choice", "V1");
  Save();
  EXPECT_TRUE(Shows(kSaveFailed));
  EXPECT_EQ(Fresh(), Bytes({{2, 1}, {12, 1}}));
}

// The user changes only Later, or only the high byte of Number, and each driver has since changed
// byte 0 itself: Late answers for the first time, Made has made its variable, and Wide counted.
TEST_P(StoreMerges, AByteThatNoEditTouchedKeepsWhatTheDriverHoldsNow) {
  for (const char* formSet : {"Late", "Made"}) {
    ShowForm(formSet);
    Choose("Later", "V1");
  }
  ShowForm("Wide");
  Choose("Later", "V1");
  late->block = Bytes({{0, 2}});
  machine.variables.Set(u"Made", kMadeGuid, Bytes({{0, 2}}));
  wide->block[0] = 9;
  // A form commits only its own edits; any other save sends them all.
  for (const std::string_view formSet : {"Late", "Made", "Wide"}) {
    committed = formSet;
    Save();
    if (GetParam().request == EFI_BROWSER_ACTION_REQUEST_NONE) break;
  }
  EXPECT_EQ(late->block, Bytes({{0, 2}, {5, 1}}));
  EXPECT_EQ(machine.variables.Get(u"Made", kMadeGuid), Bytes({{0, 2}, {5, 1}}));
  EXPECT_EQ(wide->block, Bytes({{0, 9}, {1, 1}}));
  EXPECT_FALSE(Shows(kSaveFailed));
}

// The driver takes its form's edits back before it has made its variable, and again after it made
// it shorter than declared: the form shows what the variable holds and, past its end, the defaults,
// as when setup began; and no save writes what was taken back.
TEST_P(StoreMerges, AnEditPastTheEndOfTheVariableIsTakenBackByTheDriversDiscard) {
  const auto discard = [this] {
    request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    Activate("Commit");
    Wait();
    request = GetParam().request;
  };
  SaveWhatTheBoardWorksOut();
  committed = "Fresh";
  ShowForm("Fresh");
  Choose("Later", "V1");
  Choose("Flag", "V0");
  discard();
  EXPECT_EQ(RowValue("Later"), "V0");
  EXPECT_EQ(RowValue("Flag"), "V1");
  machine.variables.Set(kFreshVariable, kFreshGuid, Bytes({{0, 7}, {2, 1}}, 8));
  Choose("Later", "V1");
  discard();
  EXPECT_EQ(RowValue("Choice"), "V1");
  EXPECT_EQ(RowValue("Later"), "V0");
  EXPECT_EQ(RowValue("Flag"), "V1");
  RememberStore();
  Save();
  EXPECT_THAT(ChangedVariables(), testing::IsEmpty());
  EXPECT_FALSE(Shows(kSaveFailed));
}

INSTANTIATE_TEST_SUITE_P(All, StoreMerges, testing::ValuesIn(kSavePaths), kSavePathName);

// Fresh grew its structure, and its variable still has the old 8 bytes when setup begins.
class GrownStore : public StoreMerges {
 protected:
  void SetUp() override {
    machine.variables.Set(kFreshVariable, kFreshGuid, Bytes({{0, 7}, {2, 1}}, 8));
    StoreMerges::SetUp();
  }
};

// Past the old bytes setup shows the defaults that the variable grows with, and a value that the
// user picks there is what is stored.
TEST_P(GrownStore, WhatSetupShowsPastTheEndIsWhatTheVariableGrowsWith) {
  committed = "Fresh";
  ShowForm("Fresh");
  EXPECT_EQ(RowValue("Flag"), "V1");
  Choose("Flag", "V0");
  Choose("Later", "V1");
  Save();
  EXPECT_EQ(Fresh(), Bytes({{0, 7}, {2, 1}, {14, 1}}));
  EXPECT_FALSE(Shows(kSaveFailed));
}

INSTANTIATE_TEST_SUITE_P(All, GrownStore, testing::ValuesIn(kSavePaths), kSavePathName);

// A number of two bytes at byte 0 and a name of four characters at byte 2, in a block that config
// routing reaches and in a UEFI variable. A second form set of each driver shows the same store,
// with a choice at byte 12. Setup reads 255 and "abcd", which each driver then changes to 256 and
// "wxyz" itself.
class WholeQuestions : public StoreMerges {
 protected:
  void SetUp() override {
    block.emplace(Forms(kBlockGuid, ifr::VarStore(1, kBlockGuid, "Data", 16)), Strings(u"Block"));
    block->AddFormSet(
        MoreForms(SecondFormSet(kBlockGuid), ifr::VarStore(1, kBlockGuid, "Data", 16)),
        Strings(u"Block More"), SecondFormSet(kBlockGuid));
    block->block = Values(255, u"abcd");
    machine.variables.Set(kPairVariable, kPairGuid, Values(255, u"abcd"));
    pair.emplace(Forms(kPairGuid, ifr::EfiVarStore(1, kPairGuid, "Pair", 16)), Strings(u"Pair"));
    pair->AddFormSet(
        MoreForms(SecondFormSet(kPairGuid), ifr::EfiVarStore(1, kPairGuid, "Pair", 16)),
        Strings(u"Pair More"), SecondFormSet(kPairGuid));
    AnswerCommits({&*block, &*pair});
    StartSetup();
  }

  static ifr::Bytes Forms(const EFI_GUID& formSet, const ifr::Bytes& store) {
    constexpr auto kUnsigned = static_cast<uint8_t>(NumericDisplay::Unsigned);
    const ifr::Bytes number =
        ifr::Ask(IfrOp::Numeric, {15, 0}, {}, uint8_t{ifr::kSizeCode<uint16_t> | kUnsigned},
                 uint16_t{0}, uint16_t{0xFFFF}, uint16_t{1});
    return ifr::FormSet(formSet,
                        {store, ifr::Form(1, {number, ifr::String({16, 2}, 4), CommitAction()})});
  }

  static ifr::Bytes MoreForms(const EFI_GUID& formSet, const ifr::Bytes& store) {
    return ifr::FormSet(formSet,
                        {store, ifr::Form(1, {ifr::OneOf({10, 12}, Choices()), CommitAction()})});
  }

  static FormDriver::Strings Strings(std::u16string title) {
    FormDriver::Strings strings = FreshStrings(std::move(title));
    strings[16] = u"Name";
    return strings;
  }

  static sim::Bytes Values(uint16_t number, std::u16string_view name, uint8_t choice = 0) {
    sim::Bytes bytes = sim::Pack(number, name);
    bytes.resize(16);
    bytes[12] = choice;
    return bytes;
  }

  static constexpr EFI_GUID kBlockGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000040"_guid;
  static constexpr EFI_GUID kPairGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000042"_guid;
  static constexpr char16_t kPairVariable[] = u"Pair";
  std::optional<FormDriver> block;
  std::optional<FormDriver> pair;
};

// The user types 1 and "ab", and picks a choice in the other form set, which is saved first: the
// number and the name are stored whole, as typed, and their form shows them so until it is saved.
TEST_P(WholeQuestions, AnEditedQuestionIsStoredWholeOverWhatTheDriverChanged) {
  SaveWhatTheBoardWorksOut();
  for (const std::string_view formSet : {"Block", "Pair"}) {
    ShowForm(formSet);
    TypeInto("Number", u"1");
    TypeInto("Name", u"ab");
    ShowForm(std::string(formSet) + " More");
    Choose("Choice", "V1");
  }
  block->block = Values(256, u"wxyz");
  machine.variables.Set(kPairVariable, kPairGuid, Values(256, u"wxyz"));
  RememberStore();
  for (const std::string_view formSet : {"Block More", "Pair More", "Block", "Pair"}) {
    if (!formSet.ends_with("More")) {
      ShowForm(formSet);
      EXPECT_EQ(RowValue("Number"), "1") << formSet;
      EXPECT_EQ(RowValue("Name"), "ab") << formSet;
    }
    committed = formSet;
    Save();
    if (GetParam().endsSetup) break;
  }
  EXPECT_EQ(block->block, Values(1, u"ab", 1));
  EXPECT_EQ(machine.variables.Get(kPairVariable, kPairGuid), Values(1, u"ab", 1));
  EXPECT_THAT(ChangedVariables(), testing::ElementsAre("Pair"));
  EXPECT_FALSE(Shows(kSaveFailed));
}

INSTANTIATE_TEST_SUITE_P(All, WholeQuestions, testing::ValuesIn(kSavePaths), kSavePathName);

// Three form sets of one driver show one store, two bytes each, and each byte is shown by two of
// them. A user picks values at random, saves in every way there is, and sees the third form set
// withdrawn and added again, which drops the edits it had. After each save the driver holds every
// edit that was saved, and each form set shows what the driver holds, or its own edit still to
// save. No byte has edits in two form sets at once, so that what is stored is plain.
class SharedStoreEdits : public DriverForms, public testing::WithParamInterface<uint32_t> {
 protected:
  enum class Way { Review, SaveAndExit, SaveChanges, Apply, SubmitExit };

  struct FORM_SET {
    const char* title;
    EFI_GUID guid;
    std::array<uint16_t, 2> bytes;
  };
  static constexpr size_t kBytes = 3;
  static constexpr size_t kValues = 3;
  static constexpr size_t kSteps = 24;
  static constexpr size_t kReadded = 2;  // the form set that is withdrawn and added again
  static constexpr EFI_QUESTION_ID kCommit = 12;
  static constexpr EFI_QUESTION_ID kFirstByteQuestion = 20;
  static constexpr std::array<FORM_SET, 3> kFormSets{{
      {"Alpha", "0B0A2D00-51C3-4E0B-9D41-6A7E00000020"_guid, {0, 1}},
      {"Beta", "0B0A2D00-51C3-4E0B-9D41-6A7E00000021"_guid, {1, 2}},
      {"Gamma", "0B0A2D00-51C3-4E0B-9D41-6A7E00000022"_guid, {2, 0}},
  }};
  static constexpr std::array<const char*, kBytes> kPrompts{"First", "Second", "Third"};

  void SetUp() override {
    driver.emplace(Forms(0), Strings(0));
    driver->block = ifr::Bytes(16);
    handles[0] = driver->handle;
    for (size_t formSet = 1; formSet < kFormSets.size(); ++formSet) AddFormSet(formSet);
    driver->onCallback = [this](const FormDriver::Call& call) {
      if (call.action != EFI_BROWSER_ACTION_CHANGED || call.questionId != kCommit) {
        return EFI_UNSUPPORTED;
      }
      *call.request = request;
      return EFI_SUCCESS;
    };
    StartSetup();
  }

  static ifr::Bytes Forms(size_t formSet) {
    ifr::List questions;
    for (const uint16_t byte : kFormSets[formSet].bytes) {
      questions.push_back(ifr::OneOf({static_cast<uint16_t>(kFirstByteQuestion + byte), byte},
                                     {ifr::Option(0), ifr::Option(1), ifr::Option(2)}));
    }
    questions.push_back(ifr::Ask(IfrOp::Action,
                                 {.id = kCommit, .flags = EFI_IFR_FLAG_CALLBACK, .store = 0}, {},
                                 uint16_t{0}));
    return ifr::FormSet(kFormSets[formSet].guid,
                        {ifr::VarStore(1, kStoreGuid, "Data", 16), ifr::Form(1, questions)});
  }

  static FormDriver::Strings Strings(size_t formSet) {
    FormDriver::Strings strings{{ifr::kFormSetTitle, AsciiToWide(kFormSets[formSet].title)},
                                {kCommit, u"Commit"},
                                {100, u"V0"},
                                {101, u"V1"},
                                {102, u"V2"}};
    for (uint16_t byte = 0; byte < kBytes; ++byte) {
      strings.emplace(kFirstByteQuestion + byte, AsciiToWide(kPrompts[byte]));
    }
    return strings;
  }

  void AddFormSet(size_t formSet) {
    handles[formSet] =
        driver->AddFormSet(Forms(formSet), Strings(formSet), kFormSets[formSet].guid);
    live[formSet] = true;
  }

  void WithdrawFormSet(size_t formSet) {
    machine.hii.RemovePackageList(handles[formSet]);
    live[formSet] = false;
    pending[formSet].clear();
  }

  static std::string ValueName(uint8_t value) { return "V" + std::to_string(value); }

  uint8_t Expected(size_t formSet, uint16_t byte) const {
    const auto edit = pending[formSet].find(byte);
    return edit != pending[formSet].end() ? edit->second : stored[byte];
  }

  bool EditedElsewhere(size_t formSet, uint16_t byte) const {
    for (size_t other = 0; other < kFormSets.size(); ++other) {
      if (other != formSet && pending[other].contains(byte)) return true;
    }
    return false;
  }

  void Pick(size_t formSet, uint16_t byte, uint8_t value) {
    ShowForm(kFormSets[formSet].title);
    Choose(kPrompts[byte], ValueName(value));
    if (value == stored[byte]) {
      pending[formSet].erase(byte);
    } else {
      pending[formSet][byte] = value;
    }
  }

  // The driver now holds these edits, and an edit elsewhere that it equals is none any more.
  void Stored(size_t formSet) {
    for (const auto& [byte, value] : pending[formSet]) stored[byte] = value;
    pending[formSet].clear();
    for (auto& edits : pending) {
      std::erase_if(edits, [this](const auto& edit) { return stored[edit.first] == edit.second; });
    }
  }

  void Save(Way way, size_t formSet) {
    switch (way) {
      case Way::Review: Confirm(sim::key::F10); break;
      case Way::SaveAndExit: ConfirmExitItem("Save Changes & Exit"); break;
      case Way::SaveChanges: ConfirmExitItem("Save Changes"); break;
      case Way::Apply:
      case Way::SubmitExit:
        request = way == Way::Apply ? EFI_BROWSER_ACTION_REQUEST_FORM_APPLY
                                    : EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
        ShowForm(kFormSets[formSet].title);
        Activate("Commit");
        Wait();
        return Stored(formSet);
    }
    for (size_t each = 0; each < kFormSets.size(); ++each) Stored(each);
  }

  void ExpectStoreAndForms() {
    for (uint16_t byte = 0; byte < kBytes; ++byte) {
      EXPECT_EQ(driver->block[byte], stored[byte]) << "byte " << byte;
    }
    EXPECT_FALSE(Shows("Some settings could not be saved."));
    if (!InSetup()) return;
    for (size_t formSet = 0; formSet < kFormSets.size(); ++formSet) {
      if (!live[formSet]) continue;
      ShowForm(kFormSets[formSet].title);
      for (const uint16_t byte : kFormSets[formSet].bytes) {
        EXPECT_EQ(RowValue(kPrompts[byte]), ValueName(Expected(formSet, byte)))
            << kFormSets[formSet].title << " " << kPrompts[byte];
      }
    }
  }

  static constexpr EFI_GUID kStoreGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E0000002F"_guid;
  std::optional<FormDriver> driver;
  std::array<EFI_HII_HANDLE, 3> handles{};
  std::array<bool, 3> live{true, true, true};
  std::array<std::map<uint16_t, uint8_t>, 3> pending;  // by form set, its edits still to save
  std::array<uint8_t, kBytes> stored{};                // what the driver should hold
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
};

// Each seed ends with another way to save, among them the two that leave setup.
TEST_P(SharedStoreEdits, EverySavedEditIsStoredAndEveryFormSetShowsTheStore) {
  const uint32_t seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto below = [&random](size_t count) { return static_cast<size_t>(random() % count); };
  const auto liveFormSet = [&] {
    size_t formSet = below(kFormSets.size());
    while (!live[formSet]) formSet = below(kFormSets.size());
    return formSet;
  };
  for (size_t step = 0; step < kSteps && !HasFailure(); ++step) {
    const size_t roll = below(20);
    const size_t formSet = liveFormSet();
    if (roll < 11) {
      const uint16_t byte = kFormSets[formSet].bytes[below(2)];
      if (!EditedElsewhere(formSet, byte))
        Pick(formSet, byte, static_cast<uint8_t>(below(kValues)));
      continue;
    }
    if (roll < 17) {
      Save(std::array{Way::Apply, Way::SubmitExit, Way::SaveChanges}[roll % 3], formSet);
      ExpectStoreAndForms();
      continue;
    }
    if (live[kReadded]) {
      WithdrawFormSet(kReadded);
    } else {
      AddFormSet(kReadded);
    }
    Wait();
  }
  constexpr std::array kLastWays{Way::Review, Way::SaveAndExit, Way::SaveChanges, Way::Apply,
                                 Way::SubmitExit};
  Save(kLastWays[seed % kLastWays.size()], liveFormSet());
  ExpectStoreAndForms();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SharedStoreEdits, testing::Range(1u, 6u));

}  // namespace
