#include "engine/base/format_text.h"
#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/option_variables.h"
#include "engine/commit/commit_actions.h"
#include "engine/commit/option_orders.h"
#include "engine/commit/page_values.h"
#include "engine/commit/user_defaults.h"
#include "engine/forms/package_changes.h"
#include "engine/model/setup_run.h"
#include "platform/protocols/commit_events.h"
#include "tests/engine/forms_fixture.h"
#include "tests/engine/nvar_builder.h"
#include "tests/engine/option_rows.h"

namespace {

using namespace ifr;
using sim::Pack;
using testing::ElementsAre;
using Order = std::vector<uint16_t>;
using Names = std::vector<std::string>;

class Commit : public FormsTest {
 protected:
  Bytes Stored(std::u16string_view name, const EFI_GUID& guid = kBoardGuid) {
    return machine.variables.Get(name, guid);
  }

  void AddBoardForm(const List& statements, FormDriver::Strings strings = {}) {
    AddDriver(
        FormSet(kBoardGuid, {EfiVarStore(1, kBoardGuid, "Setup", 4),
                             EfiVarStore(2, kSetupStateVariableGuid, "UVOWKESetup", 81),
                             EfiVarStore(0xF017, kBoardGuid, "Notice", 2), Form(1, statements)}),
        strings);
  }

  void AddBootOptions(const Order& numbers) {
    const Bytes path = sim::MakePath({sim::FileNode(u"a")});
    for (const uint16_t number : numbers) {
      machine.variables.Set(FormatText(u"Boot%04X", number), EFI_GLOBAL_VARIABLE,
                            Pack(LOAD_OPTION_ACTIVE, uint16_t(path.size()), u"OS", path));
    }
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
    Enter();
  }

  static EFI_STATUS Choose(size_t slot, uint16_t number) {
    return SetVariableValue(kBootOrderVariable, slot * 2, 2, &number);
  }

  // Store changes of others, while setup runs.
 public:
  void SetOption(const char16_t* prefix, uint16_t number, uint32_t attributes) {
    const Bytes path = sim::MakePath({sim::FileNode(u"a")});
    machine.variables.Set(NameOptionVariable(prefix, number).name, EFI_GLOBAL_VARIABLE,
                          Pack(attributes, uint16_t(path.size()), u"OS", path));
  }

  void SetOrder(const char16_t* name, const Order& order) {
    machine.variables.Set(name, EFI_GLOBAL_VARIABLE, Pack(order));
  }
  void EraseOption(const char16_t* name) { machine.variables.Erase(name, EFI_GLOBAL_VARIABLE); }

 protected:
  // An option, an order or a count of options.
  bool WroteABootVariable() const {
    return std::ranges::any_of(machine.variables.writes, [](const std::u16string& name) {
      return name.starts_with(u"Boot") || name.starts_with(u"Driver");
    });
  }

  // The whole store now, to tell what a save changed in it. Each save counts itself in
  // SetUpdateCountVar.
  std::vector<sim::Variable> Store() const { return machine.variables.All(); }
  std::vector<std::string> ChangedSince(const std::vector<sim::Variable>& earlier) const {
    return machine.variables.ChangedSince(earlier);
  }
};

TEST_F(Commit, DefaultsComeFromTheNewestFactoryValueAndElseFromTheForms) {
  machine.variables.Set(u"Setup", kBoardGuid, {1, 1, 1, 1});
  machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, Bytes(60, 7));
  machine.variables.Set(u"StdDefaults", "4599D26F-1A11-49B8-B91F-858745CFF824"_guid,
                        Pack(NvarVariable("Setup", kBoardGuid, Bytes(4, 2), true),
                             NvarVersion(Bytes(4, 3), true), NvarVersion({4, 5, 6, 7}),
                             NvarVariable("UVOWKESetup", kSetupStateVariableGuid, Bytes(81, 2))));
  AddBoardForm({Numeric({1, 0}, {Default(9)}), Checkbox({2, 2}), Password({3, 0, 0, 2}, 20),
                Numeric({4, 80, 0, 2})});
  FormDriver& driver =
      AddForm({Numeric({5, 0}, {ComputedDefault({ValueOf(6), Number(1), Op(IfrOp::Add)})}),
               Numeric({6, 1}, {Default(8)}), Checkbox({7, 2}),
               Numeric({8, 3, EFI_IFR_FLAG_CALLBACK}, {Default(8)}),
               Numeric({9, 4, EFI_IFR_FLAG_CALLBACK}, {Default(8)})},
              Bytes(5, 1));
  driver.onCallback = [](const FormDriver::Call& call) {
    call.value->u8 = 33;
    return call.questionId == 8 ? EFI_SUCCESS : EFI_UNSUPPORTED;
  };
  Enter();
  EXPECT_EQ(sim::ToBytes(gStdDefaultsCache.View(kPasswordVariable)),
            Pack(Bytes(60, 7), Bytes(20), '\2'));
  SetQuestionBytes(Control(3), Bytes(40, 5));

  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_TRUE(gResetRequired);
  EXPECT_EQ(machine.handles.TimesInstalled(kDefaultsLoadedEventGuid), 1u);
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(u"Setup"), (Bytes{4, 1, 6, 1}));
  EXPECT_EQ(Stored(kSetupStateVariable, kSetupStateVariableGuid),
            Pack(Bytes(40, 5), Bytes(20, 7), Bytes(20), '\2'));
  EXPECT_EQ(driver.block, (Bytes{9, 8, 1, 33, 8}));
  EXPECT_EQ(Stored(u"Notice"), (Bytes{1, 0}));
}

TEST_F(Commit, AFailingNoSubmitCheckWritesNothing) {
  machine.variables.Set(u"Setup", kBoardGuid, {0});
  AddBoardForm({Checkbox({1}, 0, {NoSubmitIf(9, {Is(1, 1)})})}, {{9, u"Not that"}});
  Enter();
  Set(1, 1);
  machine.variables.writes.clear();
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_EQ(SaveBootOrder(), EFI_ABORTED);
  EXPECT_THAT(notices, testing::Each("Submit error: Not that"));
  EXPECT_TRUE(machine.variables.writes.empty());
  EXPECT_EQ(machine.handles.TimesInstalled(kBeforeSaveEventGuid), 0u);
}

TEST_F(Commit, OnlyALostChangeFailsASaveAndTheRestIsWritten) {
  machine.variables.Set(u"Setup", kBoardGuid, {0});
  AddBoardForm({Checkbox({1})});
  AddForm({Numeric({3}, {Default(1)})}, {0}).block.clear();  // answers nothing
  FormDriver& driver = AddForm({Numeric({2})}, {0});
  Enter();
  machine.variables.RefuseWrites(u"Setup");
  EXPECT_EQ(SaveBootOrder(), EFI_SUCCESS);

  Set(1, 1);
  Set(2, 5);
  EXPECT_EQ(SaveBootOrder(), EFI_WRITE_PROTECTED);
  EXPECT_EQ(driver.block, Bytes{5});
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(notices, ElementsAre("ERROR: Some settings could not be saved."));
  EXPECT_EQ(Value(1), 1u);
}

TEST_F(Commit, ANetworkCardThatKeepsNoneOfItsNamesFailsOnlyTheSaveOfAChangedOne) {
  machine.variables.Set(u"Setup", kBoardGuid, {0});
  AddBoardForm({Checkbox({1})});
  // It has no value for its name and refuses every write, as such a card's driver does.
  FormDriver& card = AddDriver(
      FormSet(kDriverGuid, {NameValueStore(1, kDriverGuid), Form(1, {String({2, 9}, 8)})}),
      {{9, u"mtu"}});
  card.routeStatus = EFI_UNSUPPORTED;
  Enter();
  Set(1, 1);
  EXPECT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup"), Bytes{1});

  SetQuestionText(Control(2), u"1400");
  Set(1, 0);
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(notices, ElementsAre("ERROR: Some settings could not be saved."));
  EXPECT_EQ(Stored(u"Setup"), Bytes{0});
  EXPECT_EQ(GetQuestionText(Control(2)), u"1400");
}

// A driver may make something of every configuration it is sent, as the host's HTTP boot driver
// makes a boot option: it is sent a change once, whenever its form came and however the value
// reached setup.
TEST_F(Commit, AnotherDriverIsSentOnlyAChangeAndThatOnce) {
  FormDriver& early = AddForm({Numeric({1})}, {4});
  Enter();
  FormDriver& late =
      AddDriver(FormSet(kOtherGuid, {VarStore(1, kOtherGuid, "Data", 1), Form(1, {Numeric({2})})}));
  late.block = {6};
  DrainPackageNotifyQueue();
  EXPECT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(early.routes + late.routes, 0u);

  Set(2, 7);
  for (int save = 0; save < 2; ++save) EXPECT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(late.block, Bytes{7});
  EXPECT_EQ(late.routes, 1u);

  // What a driver reports of itself is no change to send it back.
  late.block = {9};
  ASSERT_EQ(RefreshControlValue(Control(2)), EFI_SUCCESS);
  EXPECT_EQ(Value(2), 9u);
  EXPECT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(late.routes, 1u);
  EXPECT_EQ(early.routes, 0u);
}

TEST_F(Commit, PreviousValuesDropEditsAndTheResetUnlessSomethingWasSaved) {
  AddBoardForm({Numeric({1}, {Default(6)})});
  AddForm({Numeric({2})}, {3});
  Enter();
  for (const bool saved : {false, true}) {
    Set(1, 9);
    Set(2, 9);
    gResetRequired = true;
    gChangesSaved = saved;
    EXPECT_EQ(LoadPreviousValues(false), EFI_SUCCESS);
    EXPECT_EQ(Value(1), 6u);
    EXPECT_EQ(Value(2), 3u);
    EXPECT_EQ(gResetRequired, saved);
  }
}

TEST_F(Commit, ADisabledBootOptionGoesLastAndLosesItsActiveBit) {
  AddBootOptions({1, 2, 3});
  const auto changes = [&] { return machine.handles.TimesInstalled(kBootOrderChangedEventGuid); };
  machine.variables.writes.clear();
  auto before = Store();
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(changes(), 0u);
  EXPECT_FALSE(WroteABootVariable());
  EXPECT_THAT(ChangedSince(before), ElementsAre("SetUpdateCountVar"));

  EXPECT_EQ(Choose(3, 1), EFI_INVALID_PARAMETER);
  Choose(0, 3);
  Choose(1, gBootDisabledMarker);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_THAT(ChangedSince(before), ElementsAre("Boot0002", "BootOrder", "SetUpdateCountVar"));
  EXPECT_EQ(ReadStoredBootOrder(), (Order{3, 1, 2}));
  EXPECT_EQ(Stored(u"Boot0002", EFI_GLOBAL_VARIABLE)[0], 0);
  EXPECT_EQ(changes(), 1u);

  LoadPreviousValues(false);
  EXPECT_EQ(ReadCachedBootOrder(), (Order{3, 1, gBootDisabledMarker}));

  machine.variables.writes.clear();
  before = Store();
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_FALSE(WroteABootVariable());
  EXPECT_THAT(ChangedSince(before), ElementsAre("SetUpdateCountVar"));
}

// Boot0002 is hidden and active. Set Disabled, it loses its active bit and stays in BootOrder,
// and the order shows it disabled, also when it is read again.
TEST_F(Commit, AHiddenOptionSetDisabledIsStoredAndShownDisabled) {
  SetOption(u"Boot", 2, LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
  AddBootOptions({1, 3});
  ASSERT_EQ(ReadCachedBootOrder(), (Order{2, 1, 3}));
  const auto before = Store();
  Choose(0, gBootDisabledMarker);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_THAT(ChangedSince(before), ElementsAre("Boot0002", "BootOrder", "SetUpdateCountVar"));
  EXPECT_EQ(ReadStoredBootOrder(), (Order{1, 3, 2}));
  EXPECT_EQ(sim::Unpack<uint32_t>(Stored(u"Boot0002", EFI_GLOBAL_VARIABLE)), LOAD_OPTION_HIDDEN);
  EXPECT_EQ(ReadCachedBootOrder(), (Order{1, 3, gBootDisabledMarker}));
  LoadPreviousValues(false);
  EXPECT_EQ(ReadCachedBootOrder(), (Order{1, 3, gBootDisabledMarker}));
}

// Boot0001 and Boot0002 are active, Boot0003 and Boot0004 are not, and Driver0001 and Driver0002
// are active.
// While setup runs, another driver, the board or the operating system changes them. A save
// applies only what the user changed onto what the store holds then.
struct MEANWHILE {
  const char* name;
  std::function<void(Commit&)> change;
  Order reordered;  // BootOrder after the user swaps the first two options
  Order discarded;  // after Discard Changes, when the user puts the last enabled option first
};

void PrintTo(const MEANWHILE& meanwhile, std::ostream* out) { *out << meanwhile.name; }

class CommitMeanwhile : public Commit, public testing::WithParamInterface<MEANWHILE> {};

TEST_P(CommitMeanwhile, ASaveKeepsWhatOthersChanged) {
  machine.variables.Set(u"Setup", kBoardGuid, {0});
  AddBoardForm({Checkbox({1})});
  for (const uint16_t number : {1, 2}) SetOption(u"Driver", number, LOAD_OPTION_ACTIVE);
  for (const uint16_t number : {3, 4}) SetOption(u"Boot", number, 0);
  AddBootOptions({1, 2});
  ASSERT_EQ(ReadStoredBootOrder(), (Order{1, 2, 3, 4}));
  GetParam().change(*this);
  const auto changes = [&] { return machine.handles.TimesInstalled(kBootOrderChangedEventGuid); };

  // Only another setting.
  auto before = Store();
  Set(1, 1);
  machine.variables.writes.clear();
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(ChangedSince(before), ElementsAre("SetUpdateCountVar", "Setup"));
  EXPECT_FALSE(WroteABootVariable());
  EXPECT_EQ(changes(), 0u);

  // The order, on the Boot tab.
  before = Store();
  const Order stored = ReadStoredBootOrder();
  Choose(0, 2);
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(ReadStoredBootOrder(), GetParam().reordered);
  const bool reordered = GetParam().reordered != stored;
  const Names changed =
      reordered ? Names{"BootOrder", "SetUpdateCountVar"} : Names{"SetUpdateCountVar"};
  EXPECT_EQ(ChangedSince(before), changed);
  EXPECT_EQ(changes(), reordered ? 1u : 0u);
}

// Discard Changes shows the options as the store has them now, and a save afterwards changes only
// what the user changed after it.
TEST_P(CommitMeanwhile, DiscardChangesShowsTheOptionsAsTheyAreStoredNow) {
  for (const uint16_t number : {1, 2}) SetOption(u"Driver", number, LOAD_OPTION_ACTIVE);
  for (const uint16_t number : {3, 4}) SetOption(u"Boot", number, 0);
  AddBootOptions({1, 2});
  GetParam().change(*this);
  LoadPreviousValues(false);
  EXPECT_TRUE(ShowsOneRowForEachOption(machine, kBootRows, true));
  EXPECT_TRUE(ShowsOneRowForEachOption(machine, kDriverRows, true));

  const auto before = Store();
  const auto states = StoredOptions(machine, kBootRows);
  const Order stored = ReadStoredBootOrder();
  const Order rows = kBootRows.Rows();
  Choose(0, *(std::ranges::find(rows, gBootDisabledMarker) - 1));
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(ReadStoredBootOrder(), GetParam().discarded);
  EXPECT_EQ(StoredOptions(machine, kBootRows), states);
  const Names changed = GetParam().discarded != stored ? Names{"BootOrder", "SetUpdateCountVar"}
                                                       : Names{"SetUpdateCountVar"};
  EXPECT_EQ(ChangedSince(before), changed);
}

INSTANTIATE_TEST_SUITE_P(
    All, CommitMeanwhile,
    testing::Values(MEANWHILE{"Nothing", [](Commit&) {}, {2, 1, 3, 4}, {2, 1, 3, 4}},
                    MEANWHILE{"OptionAddedFirst",
                              [](Commit& test) {
                                test.SetOption(u"Boot", 5, LOAD_OPTION_ACTIVE);
                                test.SetOrder(u"BootOrder", {5, 1, 2, 3, 4});
                              },
                              {5, 2, 1, 3, 4},
                              {5, 2, 1, 3, 4}},
                    MEANWHILE{"OptionDeactivated",
                              [](Commit& test) { test.SetOption(u"Boot", 2, 0); },
                              {2, 1, 3, 4},
                              {1, 2, 3, 4}},
                    MEANWHILE{"OptionActivated",
                              [](Commit& test) { test.SetOption(u"Boot", 3, LOAD_OPTION_ACTIVE); },
                              {2, 1, 3, 4},
                              {3, 2, 1, 4}},
                    MEANWHILE{"OptionDeleted",
                              [](Commit& test) {
                                test.EraseOption(u"Boot0002");
                                test.SetOrder(u"BootOrder", {1, 3, 4});
                              },
                              {1, 3, 4},
                              {1, 3, 4}},
                    MEANWHILE{"InactiveOptionsReordered",
                              [](Commit& test) {
                                test.SetOrder(u"BootOrder", {1, 2, 4, 3});
                              },
                              {2, 1, 4, 3},
                              {2, 1, 4, 3}},
                    MEANWHILE{"DriversChanged",
                              [](Commit& test) {
                                test.SetOption(u"Driver", 1, 0);
                                test.SetOrder(u"DriverOrder", {2, 1});
                              },
                              {2, 1, 3, 4},
                              {2, 1, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Driver0020 comes while setup runs, and is put first. After Discard Changes the rows are the
// three options that setup lists, and putting the second first moves only those two.
TEST_F(Commit, DiscardChangesLeavesOutTheOptionsThatSetupDoesNotList) {
  for (const uint16_t number : {1, 2, 3}) SetOption(u"Driver", number, LOAD_OPTION_ACTIVE);
  AddBootOptions({1});
  SetOption(u"Driver", 0x20, LOAD_OPTION_ACTIVE);
  SetOrder(u"DriverOrder", {0x20, 1, 2, 3});
  LoadPreviousValues(false);
  EXPECT_EQ(kDriverRows.Rows(), (Order{1, 2, 3}));

  const auto before = Store();
  const uint16_t second = 2;
  SetVariableValue(kDriverOrderVariable, 0, sizeof(second), &second);
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(ChangedSince(before), ElementsAre("DriverOrder", "SetUpdateCountVar"));
  EXPECT_EQ(Stored(u"DriverOrder", EFI_GLOBAL_VARIABLE), Pack(Order{0x20, 2, 1, 3}));
  EXPECT_EQ(kDriverRows.Rows(), (Order{2, 1, 3}));
}

TEST_F(Commit, DeletingAnOptionTakesEffectWithTheSave) {
  AddBootOptions({1, 2});
  ASSERT_EQ(DeleteBootOption(1), EFI_SUCCESS);
  EXPECT_THAT(notices, ElementsAre("SUCCESS: Boot Option Deleted Successfully"));
  EXPECT_EQ(Cached(kBootOptionCountVariable), (Bytes{1, 0}));
  LoadPreviousValues(false);
  SaveBootOrder();
  EXPECT_EQ(gBootOptions[0].number, 1);
  EXPECT_EQ(ReadStoredBootOrder(), (Order{1, 2}));

  Choose(0, gBootDisabledMarker);
  DeleteBootOption(1);
  EXPECT_EQ(ReadCachedBootOrder(), Order{2});
  DeleteBootOption(2);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  for (const char16_t* name : {u"Boot0001", u"Boot0002", u"BootOrder"}) {
    EXPECT_FALSE(machine.variables.Has(name, EFI_GLOBAL_VARIABLE));
  }
}

// The store refuses to delete Boot0002. The save says so, and the option stays as it is, where it
// is, also after Discard Changes and another save.
TEST_F(Commit, AnOptionWhoseDeletionIsRefusedStaysAsItIs) {
  AddBootOptions({1, 2, 3});
  const auto before = Store();
  ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
  machine.variables.RefuseWrites(u"Boot0002");
  EXPECT_EQ(SaveBootOrder(), EFI_WRITE_PROTECTED);
  EXPECT_THAT(ChangedSince(before), ElementsAre("SetUpdateCountVar"));
  EXPECT_EQ(ReadCachedBootOrder(), (Order{1, 2, 3}));
  EXPECT_EQ(Cached(kBootOptionCountVariable), (Bytes{3, 0}));

  machine.variables.AllowWrites();
  LoadPreviousValues(false);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  // Loading previous values works out which secure-boot keys are present.
  EXPECT_THAT(ChangedSince(before), ElementsAre("SecureVarPresent", "SetUpdateCountVar"));
}

TEST_F(Commit, DeletingADriverOptionLeavesTheBootOptionOfThatNumber) {
  AddBootOptions({1});
  for (const char16_t* name : {u"Driver0001", u"Driver0002"}) {
    machine.variables.Set(name, EFI_GLOBAL_VARIABLE, Stored(u"Boot0001", EFI_GLOBAL_VARIABLE));
  }
  AddBootOptions({});
  DeleteDriverOption(3);
  DeleteDriverOption(1);
  EXPECT_THAT(notices, ElementsAre("SUCCESS: Driver Deleted Successfully"));
  EXPECT_EQ(Cached(kDriverOptionCountVariable), (Bytes{1, 0}));

  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"DriverOrder", EFI_GLOBAL_VARIABLE), Pack(Order{2}));
  EXPECT_FALSE(machine.variables.Has(u"Driver0001", EFI_GLOBAL_VARIABLE));
  EXPECT_TRUE(machine.variables.Has(u"Boot0001", EFI_GLOBAL_VARIABLE));
}

// The groups keep their places in the variable, whatever the boot order: each option knows where
// its group is, and the priorities follow the boot order.
TEST_F(Commit, LegacyGroupsKeepTheirPlacesAndNameTheirDisabledDevices) {
  const auto group = [](uint32_t type, const Order& entries) {
    return Pack(type, uint16_t(2 + 2 * entries.size()), entries);
  };
  const auto addGroup = [](uint16_t number, size_t offset, std::vector<BBS_DEVICE> devices) {
    const Bytes path = sim::MakePath({sim::MakeNode(PathNode::Bbs, Bytes(5))});
    gBootOptions.push_back(
        {number, LOAD_OPTION_ACTIVE, u"", Buffer::Copy(path), {}, offset, devices});
  };
  addGroup(1, 0, {{4}, {5}});
  addGroup(2, 10, {{6}});
  for (const char16_t* name : {u"Boot0001", u"Boot0002"}) {
    machine.variables.Set(name, EFI_GLOBAL_VARIABLE, Pack(LOAD_OPTION_ACTIVE));
  }
  gBootDisabledMarker = 0xFFFF;
  machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Pack(Order{1, 2}));
  machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid,
                        Pack(group(2, {4, 5}), group(3, {6})), 3);
  Enter();
  gCurrentBbsGroup = &gBootOptions[0];
  SetVariableValue(kLegacyDevOrderVariable, 6, 2, &gBootDisabledMarker);
  Choose(0, 2);
  EXPECT_EQ(DeleteBootOption(1), EFI_UNSUPPORTED);

  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"LegacyDevOrder", kLegacyDevOrderVariableGuid),
            Pack(group(2, {5, 0xFF04}), group(3, {6})));
  EXPECT_EQ(machine.variables.Find(u"LegacyDevOrder", kLegacyDevOrderVariableGuid)->attributes, 3u);
  EXPECT_EQ(Cached(kLegacyDevOrderVariable), Pack(group(2, {5, 0xFFFF}), group(3, {6})));
  EXPECT_EQ(gBootOptions[0].groupOffset, 0u);
}

TEST_F(Commit, UserDefaultsFindTheirVariablesAgain) {
  machine.variables.Set(u"Setup", kBoardGuid, {1, 2, 3, 4});
  AddBoardForm({Numeric({1})});
  FormDriver& driver = AddForm({Numeric({2})}, {5});
  Enter();
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  const Bytes blob = Stored(u"Var3");
  EXPECT_EQ(sim::Unpack<uint32_t>(blob), gVariableList.size() - 6);
  EXPECT_EQ(sim::ToBytes(&blob[4], 106),
            Pack(0u, uint16_t{4}, kBoardGuid, u"Setup", Bytes(68), Bytes{1, 2, 3, 4}));

  // One variable has moved, and the other is shorter than it is declared.
  driver.Update(
      FormSet(kDriverGuid, {VarStore(2, kOtherGuid, "New", 1), VarStore(1, kDriverGuid, "Data", 1),
                            Form(1, {Numeric({2})})}));
  driver.block = {6};
  machine.variables.Set(u"Setup", kBoardGuid, {9, 9});
  Enter();
  RestoreUserDefaults();
  EXPECT_EQ(Value(2), 5u);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{1, 2}));
  EXPECT_TRUE(gResetRequired);

  Set(1, 7);
  gVariableCache.entries[kUserDefaultsVariable].Truncate(4 + 105);
  RestoreUserDefaults();
  EXPECT_EQ(Value(1), 7u);
}

TEST_F(Commit, RestoringUserDefaultsKeepsThePasswordsAndDriveSecurityOfNow) {
  machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, Bytes(81, 0));
  machine.variables.Set(u"Var6", kBoardGuid, {1, 1});
  machine.variables.Set(u"Setup", kBoardGuid, {1, 2, 3, 4});
  AddBoardForm({Numeric({1})});
  Enter();
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);

  // An administrator password is set after the defaults were saved, and a drive locked.
  SetVariableValue(kPasswordVariable, 0, 40, Bytes(40, 'A').data());
  SetVariableValue(kPasswordVariable, 80, 1, Bytes{9}.data());
  SetVariableValue(kDriveSecurityStatusVariable, 0, 2, Bytes{7, 7}.data());
  Set(1, 8);
  RestoreUserDefaults();
  EXPECT_EQ(Value(1), 1u);
  EXPECT_EQ(Cached(kPasswordVariable), Pack(Bytes(40, 'A'), Bytes(41)));
  EXPECT_EQ(Cached(kDriveSecurityStatusVariable), (Bytes{7, 7}));
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(Stored(kSetupStateVariable, kSetupStateVariableGuid), Pack(Bytes(40, 'A'), Bytes(41)));
}

TEST_F(Commit, APageSubmitsOrDiscardsItsOwnValuesAndThoseOfItsSubmenus) {
  FormDriver& driver = AddDriver(
      FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", 3), Form(1, {Numeric({1, 0})}),
                            Form(2, {Numeric({2, 1}), Ref(3)}), Form(3, {Numeric({3, 2}), Ref(2)}),
                            Form(4, {Numeric<uint64_t>({4, 2})})}));
  driver.block = Bytes(3);
  Enter();
  const auto setAll = [](uint8_t value) {
    for (uint16_t id = 1; id <= 3; ++id) Set(id, value);
  };
  setAll(5);
  EXPECT_EQ(SubmitPageValues(Page(2).pageId), EFI_SUCCESS);
  EXPECT_EQ(driver.block, (Bytes{0, 5, 5}));

  setAll(6);
  DiscardPageValues(Page(2).pageId);
  EXPECT_EQ(Cached(Control(1).variableIndex), (Bytes{6, 5, 6}));
  ClearVisitedPages();
  DiscardPageValues(Page(2).pageId);
  EXPECT_EQ(Value(3), 5u);

  Set(4, 1);  // a change that its store is too short for
  EXPECT_EQ(SubmitPageValues(Page(4).pageId), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(DiscardPageValues(Page(4).pageId), EFI_BAD_BUFFER_SIZE);
  driver.routeStatus = EFI_DEVICE_ERROR;
  EXPECT_EQ(SubmitPageValues(Page(1).pageId), EFI_DEVICE_ERROR);
}

}  // namespace
