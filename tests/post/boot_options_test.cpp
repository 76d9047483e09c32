#include "engine/boot_options/boot_options.h"

#include <map>
#include <random>

#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/boot_options/bbs_device_name.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/boot_options/option_variables.h"
#include "engine/boot_options/order_slots.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/commit/commit_actions.h"
#include "engine/commit/option_orders.h"
#include "engine/commit/user_defaults.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/default_orders.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_cache.h"
#include "platform/protocols/boot_variables.h"
#include "post/boot/boot_launch.h"
#include "post/boot/option_lists.h"
#include "tests/engine/edit_cache.h"
#include "tests/engine/option_rows.h"
#include "tests/post/post_test.h"

namespace {

using sim::Bytes;
using sim::MakePath;
using sim::Pack;
using Texts = std::vector<std::u16string>;

class BootOptionsTest : public PostTest {
 protected:
  void Load() {
    StartBoard();
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
    LoadVariableCache();
  }

  void ExpectCount(std::u16string_view name, const EFI_GUID& vendor, uint16_t count) {
    const sim::Variable* variable = machine.variables.Find(name, vendor);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->data, Pack(count));
    EXPECT_EQ(variable->attributes, kVolatileVariable);
  }

  static Texts EntryNames(bool inOrder) {
    Texts names;
    for (size_t i = 0; i < GetBootEntryCount(); ++i) names.push_back(GetBootEntryName(i, inOrder));
    return names;
  }

  // A 16-bit ONE_OF with one option to serve as the pattern.
  static CONTROL_INFO MakeQuestion() {
    CONTROL_INFO control;
    control.hiiHandle = gHiiHandle;
    control.type = ControlType::OneOf;
    control.question = Opcode::Parse(Pack(IfrOp::OneOf, uint8_t{0x80 | 20}, Bytes(11), uint8_t{1},
                                          Bytes(6), IfrOp::OneOfOption, uint8_t{8},
                                          Bytes{0, 0, 0, 1, 0, 0}, IfrOp::End, uint8_t{2}));
    return control;
  }

  using Choice = std::tuple<std::u16string, uint64_t, int>;

  static std::vector<Choice> Choices(const CONTROL_INFO& control) {
    std::vector<Choice> choices;
    for (const QUESTION_OPTION& option : GetQuestionOptions(control).options) {
      choices.emplace_back(GetHiiStringById(control.hiiHandle, option.textId), option.value,
                           option.flags);
    }
    return choices;
  }
};

TEST_F(BootOptionsTest, OrderIsRebuiltWithTheInactiveOptionsLast) {
  AddFailing(1, "one", 0);
  AddFailing(2, "two");
  AddFailing(3, "three");
  SetGlobal(u"BootOrder", Pack(Numbers{3, 9, 1, 3}));
  SetGlobal(u"DriverFFFF", Global(u"Boot0001"));
  SetGlobal(u"Driver0000", Global(u"Boot0002"));
  Load();

  EXPECT_EQ(BootOrder(), (Numbers{3, 2, 1}));
  EXPECT_EQ(Global(u"DriverOrder"), Pack(Numbers{0, 0xFFFF}));
  ExpectCount(u"BootManager", kBootManagerVariableGuid, 3);
  ExpectCount(u"BootNowCount", kBootNowCountVariableGuid, 3);
  ExpectCount(u"DriverManager", kDriverManagerVariableGuid, 2);
  EXPECT_EQ(gBootDisabledMarker, 0xFFFF);
  EXPECT_EQ(gDriverDisabledMarker, 0xFFFE);
  EXPECT_EQ(EntryNames(false), (Texts{u"one", u"two", u"three"}));
  EXPECT_EQ(EntryNames(true), (Texts{u"three", u"two", u"one"}));

  // Disabled in setup, and not yet saved.
  SetVariableValue(kBootOrderVariable, 0, sizeof(uint16_t), &gBootDisabledMarker);
  EXPECT_TRUE(IsBootEntryDisabled(2, false, true));
  EXPECT_FALSE(IsBootEntryDisabled(2, false, false));
  EXPECT_FALSE(IsBootEntryDisabled(3, false, true));
}

// A default order applies to the options of now: those that it names come first, in its order,
// and every other option follows as it was. Numbers of no option are left out.
TEST_F(BootOptionsTest, DefaultOrdersKeepTheOptionsThatTheyLeaveOut) {
  AddFailing(1, "one");
  AddFailing(2, "two");
  AddFailing(3, "three", 0);
  SetGlobal(u"Driver0002", Global(u"Boot0001"));
  SetGlobal(u"Driver0003", Global(u"Boot0002"));
  SetGlobal(u"DriverOrder", Pack(Numbers{2, 3}));
  machine.variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, Pack(Numbers{2, 5}));
  machine.variables.Set(u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid,
                        Pack(Numbers{3, 1}));
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  const std::vector<sim::Variable> before = machine.variables.All();
  LoadDefaults(gStdDefaultsCache, nullptr);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  // Besides the orders, the board's other defaults, the reset that they are due, and the count of
  // saves.
  EXPECT_THAT(machine.variables.ChangedSince(before),
              testing::ElementsAre("BootOrder", "DriverOrder", "ResetPending", "SetUpdateCountVar",
                                   "Timeout", "UVOWKESetup"));
  EXPECT_EQ(BootOrder(), (Numbers{2, 1, 3}));
  EXPECT_EQ(Global(u"DriverOrder"), Pack(Numbers{3, 2}));
}

// The user defaults were saved when Driver0001 was the only driver option. Since then it has been
// deleted, and other driver options have come. Their order and their number stay as they are.
class UserDefaultsOfAnEarlierBoot : public BootOptionsTest,
                                    public testing::WithParamInterface<std::vector<uint16_t>> {};

TEST_P(UserDefaultsOfAnEarlierBoot, KeepTheDriverOptionsOfNow) {
  AddFailing(1, "one");
  SetGlobal(u"Driver0001", Global(u"Boot0001"));
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);

  machine.variables.Erase(u"Driver0001", EFI_GLOBAL_VARIABLE);
  for (const uint16_t number : GetParam()) {
    SetGlobal(NameOptionVariable(u"Driver", number).name, Global(u"Boot0001"));
  }
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  const std::vector<sim::Variable> before = machine.variables.All();
  RestoreUserDefaults();
  EXPECT_EQ(ParseOptionOrder(gVariableCache.View(kDriverOrderVariable)), GetParam());
  EXPECT_EQ(sim::ToBytes(gVariableCache.View(kDriverOptionCountVariable)),
            Pack(static_cast<uint16_t>(GetParam().size())));
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_THAT(machine.variables.ChangedSince(before),
              testing::ElementsAre("ResetPending", "SetUpdateCountVar"));
}

INSTANTIATE_TEST_SUITE_P(All, UserDefaultsOfAnEarlierBoot,
                         testing::Values(std::vector<uint16_t>{2}, std::vector<uint16_t>{2, 3}));

// The driver options when the user defaults are kept, and when they are restored: each number with
// whether it is enabled.
using DriverStates = std::map<uint16_t, bool>;

struct KEPT_DRIVERS {
  const char* name;
  DriverStates kept;
  DriverStates now;
  DriverStates restored;  // after a save
  bool earlierForm;       // kept by a firmware that did not record which options were disabled
};

class KeptDriverStates : public BootOptionsTest, public testing::WithParamInterface<KEPT_DRIVERS> {
 protected:
  void MakeDrivers(const DriverStates& states) {
    for (const auto& [number, active] : states) {
      sim::Bytes option = pattern;
      option[0] = active ? LOAD_OPTION_ACTIVE : 0;
      SetGlobal(NameOptionVariable(u"Driver", number).name, option);
    }
  }
  // An earlier firmware kept the entries of the variables alone, and none of a vendor that no
  // variable has.
  void KeepInEarlierForm() {
    constexpr size_t kSizeAt = 4, kGuidAt = 6, kHeaderSize = 102;
    const sim::Bytes blob = sim::ToBytes(gVariableCache.View(kUserDefaultsVariable));
    ByteReader in(blob);
    uint32_t count = in.U32();
    sim::Bytes entries;
    for (uint32_t left = count; left > 0; --left) {
      const ByteView header = in.Bytes(kHeaderSize);
      const ByteView value = in.Bytes(ReadAt<uint16_t>(header, kSizeAt));
      const auto isVendor = [&](const VARIABLE_INFO& variable) {
        return sim::ToBytes(header.subspan(kGuidAt, sizeof(EFI_GUID))) == sim::Pack(variable.guid);
      };
      if (std::ranges::none_of(gVariableList, isVendor)) {
        --count;
        continue;
      }
      sim::Append(entries, sim::ToBytes(header));
      sim::Append(entries, sim::ToBytes(value));
    }
    ASSERT_TRUE(in.Ok());
    ASSERT_LT(count, sim::Unpack<uint32_t>(blob));
    const VARIABLE_INFO& store = gVariableList[kUserDefaultsVariable];
    const uint32_t attributes = machine.variables.Find(store.name, store.guid)->attributes;
    machine.variables.Set(store.name, store.guid, sim::Pack(count, entries), attributes);
  }

  sim::Bytes pattern;
};

// Restoring the defaults, and a save, disable exactly the options that were disabled when they
// were kept and still exist. An option that came since keeps its state, and so does every option
// that an earlier firmware's defaults leave out, as they cannot tell which of them were disabled.
// The rest of the defaults, the timeout among them, is restored all the same.
TEST_P(KeptDriverStates, DisableAgainOnlyTheOptionsKeptDisabled) {
  const KEPT_DRIVERS& change = GetParam();
  pattern = AddFailing(1, "one");
  MakeDrivers(change.kept);
  SetTimeout(3);
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  if (change.earlierForm) {
    ASSERT_NO_FATAL_FAILURE(KeepInEarlierForm());
  }

  for (const auto& [number, active] : change.kept) {
    machine.variables.Erase(NameOptionVariable(u"Driver", number).name, EFI_GLOBAL_VARIABLE);
  }
  MakeDrivers(change.now);
  SetTimeout(5);
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  const std::vector<sim::Variable> before = machine.variables.All();
  const sim::Bytes orderBefore = Global(u"DriverOrder");
  ASSERT_EQ(RestoreUserDefaults(), EFI_SUCCESS);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);

  EXPECT_EQ(StoredOptions(machine, kDriverRows), change.restored);
  EXPECT_TRUE(ShowsOneRowForEachOption(machine, kDriverRows, true));
  std::vector<std::string> changed{"ResetPending", "SetUpdateCountVar", "Timeout"};
  for (const auto& [number, active] : change.restored) {
    if (change.now.at(number) != active) {
      changed.push_back(sim::ToUtf8(NameOptionVariable(u"Driver", number).name));
    }
  }
  if (Global(u"DriverOrder") != orderBefore) changed.push_back("DriverOrder");
  std::ranges::sort(changed);
  EXPECT_EQ(machine.variables.ChangedSince(before), changed);
  EXPECT_EQ(Global(u"Timeout"), Pack(uint16_t{3}));
}

// As a driver update does it: 3 is deleted and an enabled 4 made.
const KEPT_DRIVERS kOneMadeSince{"OneMadeSince",
                                 {{1, true}, {2, true}, {3, false}},
                                 {{1, true}, {2, true}, {4, true}},
                                 {{1, true}, {2, true}, {4, true}}};
// What was kept enabled is enabled again.
const KEPT_DRIVERS kAllStillThere{"AllStillThere",
                                  {{1, true}, {2, false}, {3, true}},
                                  {{1, true}, {2, true}, {3, false}},
                                  {{1, true}, {2, false}, {3, true}}};

// The same defaults as an earlier firmware kept them, and what a save after their restore stores.
KEPT_DRIVERS InEarlierForm(KEPT_DRIVERS change, const char* name, DriverStates restored) {
  change.name = name;
  change.restored = std::move(restored);
  change.earlierForm = true;
  return change;
}

INSTANTIATE_TEST_SUITE_P(
    All, KeptDriverStates,
    testing::Values(kOneMadeSince,
                    KEPT_DRIVERS{"TwoKeptDisabledAndTwoMadeSince",
                                 {{1, true}, {2, false}, {3, false}},
                                 {{1, true}, {4, true}, {5, true}},
                                 {{1, true}, {4, true}, {5, true}}},
                    KEPT_DRIVERS{"TwoKeptDisabledAndEnabledSince",
                                 {{1, true}, {2, false}, {3, false}},
                                 {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}},
                                 {{1, true}, {2, false}, {3, false}, {4, true}, {5, false}}},
                    kAllStillThere,
                    InEarlierForm(kOneMadeSince, "EarlierFormOneMadeSince", kOneMadeSince.restored),
                    InEarlierForm(kAllStillThere, "EarlierFormAllStillThere",
                                  {{1, true}, {2, true}, {3, true}})),
    [](const auto& info) { return std::string(info.param.name); });

// Memory runs out at each allocation of the restore in turn: it restores nothing and changes
// nothing, until it has all that it needs, and restores everything: the driver order that disables
// Driver0002 again, the language and the timeout.
TEST_F(BootOptionsTest, ARestoreThatRunsOutOfMemoryChangesNothing) {
  const sim::Bytes pattern = AddFailing(1, "one");
  for (const char16_t* name : {u"Driver0001", u"Driver0002", u"Driver0003"}) {
    SetGlobal(name, pattern);
  }
  SetTimeout(3);
  SetGlobal(u"PlatformLang", Pack("en-US"));
  SetGlobal(u"PlatformLangCodes", sim::TextBytes("en-US;fr-FR"));
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  SetVariableValue(kDriverOrderVariable, sizeof(uint16_t), sizeof(uint16_t),
                   &gDriverDisabledMarker);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  const uint16_t french = 1;
  ASSERT_EQ(gLanguageTable.at(french).code, "fr-FR");
  SetTimeout(5);
  ASSERT_EQ(LoadPreviousValues(false), EFI_SUCCESS);
  ASSERT_EQ(kDriverRows.Rows(), (Numbers{1, 2, 3}));
  ASSERT_EQ(SetVariableValue(kLanguageVariable, 0, sizeof(french), &french), EFI_SUCCESS);
  ASSERT_EQ(Global(u"PlatformLang"), Pack("fr-FR"));

  const std::vector<sim::Bytes> edited = CopyEditCache();
  const std::vector<sim::Variable> stored = machine.variables.All();
  EFI_STATUS status = EFI_OUT_OF_RESOURCES;
  for (size_t successes = 0; IsError(status); ++successes) {
    ASSERT_LT(successes, 100u);
    machine.pool.FailAfter(successes, 1);
    status = RestoreUserDefaults();
    machine.pool.FailAfter(0, 0);
    if (!IsError(status)) break;
    EXPECT_EQ(CopyEditCache(), edited) << "after " << successes << " allocations";
    EXPECT_TRUE(machine.variables.ChangedSince(stored).empty()) << successes;
    EXPECT_FALSE(gResetRequired);
  }
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_TRUE(gResetRequired);
  EXPECT_EQ(kDriverRows.Rows(), (Numbers{1, 3, gDriverDisabledMarker}));
  EXPECT_EQ(sim::ToBytes(gVariableCache.View(kTimeoutVariable)), Pack(uint16_t{3}));
  EXPECT_EQ(Global(u"PlatformLang"), Pack("en-US"));
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_THAT(machine.variables.ChangedSince(stored),
              testing::ElementsAre("Driver0002", "DriverOrder", "PlatformLang", "ResetPending",
                                   "SetUpdateCountVar", "Timeout"));
}

// The same rule for a boot order, which only an earlier firmware kept: the options that it leaves
// out keep their state, whatever its markers; and a default order without markers puts the
// options that it names first.
TEST_F(BootOptionsTest, AKeptOrderLeavesTheStateOfTheOptionsThatItLeavesOut) {
  for (const uint16_t number : {1, 2, 3}) {
    SetGlobal(NameOptionVariable(u"Driver", number).name,
              AddFailing(number, "one", number == 2 ? 0 : LOAD_OPTION_ACTIVE));
  }
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  for (const OPTION_ROWS* kind : {&kBootRows, &kDriverRows}) {
    const uint16_t off = kind->marker;
    const std::pair<Numbers, Numbers> cases[] = {
        {{1, 3, off}, {1, 3, off}},
        // 1 follows those named, and 2 stays disabled.
        {{3, off, off}, {3, 1, off}},
        // 9 has gone, and 2, which is named, is enabled.
        {{9, 3, 2, off}, {3, 2, 1}},
        {{2, 1}, {2, 1, 3}},
        {{1, off}, {1, 3, off}},
    };
    for (const auto& [kept, rows] : cases) {
      ASSERT_EQ(LoadPreviousValues(false), EFI_SUCCESS);
      const Bytes value = Pack(kept);
      ApplyDefaultOrder(kind->orderVariable, value);
      EXPECT_EQ(kind->Rows(), rows) << kind->name << " " << testing::PrintToString(kept);
    }
  }
}

// Boot and driver options 1 to 4, of which 2 and 4 are inactive. While setup runs, another party
// adds, deletes and switches options of both kinds, and keeps the orders naming each once; the user
// switches and reorders them, discards the changes, loads the defaults and saves, at random. After
// Discard Changes every row names one option once, as the store has it, and so it does after the
// defaults and a save, as they have it; a save changes the state only of the options that the
// user or the defaults switched, and each order still names every option once.
class OptionsMeanwhile : public BootOptionsTest, public testing::WithParamInterface<uint32_t> {
 protected:
  static constexpr size_t kSteps = 60;

  struct KIND_STATE {
    const OPTION_ROWS& kind;
    std::set<uint16_t> read;  // shown enabled after the last reload
  };

  void SetUp() override {
    for (uint16_t number = 1; number <= 4; ++number) {
      option_ = AddFailing(number, "option", number % 2 ? LOAD_OPTION_ACTIVE : 0);
      SetGlobal(NameOptionVariable(u"Driver", number).name, option_);
    }
    SetGlobal(u"DriverOrder", Pack(Numbers{1, 2, 3, 4}));
    machine.variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, Pack(Numbers{4, 0x40, 1}));
    machine.variables.Set(u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid,
                          Pack(Numbers{2, 3}));
    Load();
    ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
    Reloaded();
  }

  // The store's order without the number, or with it at the place.
  void StoreOrder(const OPTION_ROWS& kind, uint16_t number, std::optional<size_t> place) {
    Numbers order = StoredOrder(machine, kind);
    std::erase(order, number);
    if (place)
      order.insert(order.begin() + static_cast<ptrdiff_t>(*place % (order.size() + 1)), number);
    SetGlobal(kind.orderName, Pack(order));
  }

  void ChangeMeanwhile(const OPTION_ROWS& kind, size_t what) {
    const std::map<uint16_t, bool> stored = StoredOptions(machine, kind);
    if (what == 0 || stored.empty()) {
      const uint16_t number = nextNumber_++;
      Bytes option = option_;
      option[0] = Below(2) ? LOAD_OPTION_ACTIVE : 0;
      SetGlobal(NameOptionVariable(kind.prefix, number).name, option);
      return StoreOrder(kind, number, Below(8));
    }
    const uint16_t number =
        std::next(stored.begin(), static_cast<ptrdiff_t>(Below(stored.size())))->first;
    const std::u16string name = NameOptionVariable(kind.prefix, number).name;
    if (what == 1) {
      machine.variables.Erase(name, EFI_GLOBAL_VARIABLE);
      return StoreOrder(kind, number, std::nullopt);
    }
    Bytes option = Global(name);
    option[0] ^= LOAD_OPTION_ACTIVE;
    SetGlobal(name, option);
  }

  static void Choose(const OPTION_ROWS& kind, size_t slot, uint16_t number) {
    SetVariableValue(kind.orderVariable, slot * sizeof(number), sizeof(number), &number);
  }

  // Disables an enabled row, enables a disabled option, or moves an enabled one to another place.
  void Edit(const OPTION_ROWS& kind, bool reorder) {
    const Numbers rows = kind.Rows();
    if (rows.empty()) return;
    const size_t slot = Below(rows.size());
    const size_t enabled = kind.Enabled().size();
    if (reorder) {
      if (enabled > 1) Choose(kind, Below(enabled), rows[Below(enabled)]);
    } else if (rows[slot] != kind.marker) {
      Choose(kind, slot, kind.marker);
    } else {
      Numbers disabled;
      for (const BOOT_OPTION& option : kind.options) {
        if (!kind.Enabled().contains(option.number)) disabled.push_back(option.number);
      }
      if (!disabled.empty()) Choose(kind, slot, disabled[Below(disabled.size())]);
    }
  }

  // A save leaves the rows of a kind that it did not write as they were.
  void Reloaded(bool asStored = true) {
    for (KIND_STATE& state : states_) {
      EXPECT_TRUE(ShowsOneRowForEachOption(machine, state.kind, asStored));
      state.read = state.kind.Enabled();
    }
  }

  void Save() {
    std::vector<std::map<uint16_t, bool>> expected;
    for (const KIND_STATE& state : states_) {
      std::map<uint16_t, bool> stored = StoredOptions(machine, state.kind);
      const std::set<uint16_t> shown = state.kind.Enabled();
      for (auto& [number, active] : stored) {
        if (state.kind.Lists(number) && shown.contains(number) != state.read.contains(number)) {
          active = shown.contains(number);
        }
      }
      expected.push_back(std::move(stored));
    }
    ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
    for (size_t each = 0; each < states_.size(); ++each) {
      const OPTION_ROWS& kind = states_[each].kind;
      EXPECT_EQ(StoredOptions(machine, kind), expected[each]) << kind.name;
      Numbers order = StoredOrder(machine, kind);
      std::ranges::sort(order);
      Numbers numbers;
      for (const auto& [number, active] : expected[each]) numbers.push_back(number);
      EXPECT_EQ(order, numbers) << kind.name << " order";
    }
    Reloaded(false);
  }

  size_t Below(size_t count) { return random_() % count; }

  std::mt19937 random_{GetParam()};
  Bytes option_;  // the value of an option that another party adds
  uint16_t nextNumber_ = 0x30;
  std::array<KIND_STATE, 2> states_{{{kBootRows, {}}, {kDriverRows, {}}}};
};

TEST_P(OptionsMeanwhile, EveryRowNamesOneOptionAndASaveSwitchesOnlyWhatWasSwitched) {
  SCOPED_TRACE("seed " + std::to_string(GetParam()));
  for (size_t step = 0; step < kSteps && !HasFailure(); ++step) {
    const OPTION_ROWS& kind = states_[Below(states_.size())].kind;
    const size_t roll = Below(20);
    SCOPED_TRACE("step " + std::to_string(step) + " roll " + std::to_string(roll) + " " +
                 kind.name);
    if (roll < 6) {
      ChangeMeanwhile(kind, roll % 3);
    } else if (roll < 12) {
      Edit(kind, roll % 2 == 0);
    } else if (roll < 14) {
      ASSERT_EQ(LoadPreviousValues(false), EFI_SUCCESS);
      Reloaded();
    } else if (roll < 16) {
      LoadDefaults(gStdDefaultsCache, nullptr);
      for (const KIND_STATE& state : states_) {
        EXPECT_TRUE(ShowsOneRowForEachOption(machine, state.kind, false));
      }
    } else {
      Save();
    }
  }
  Save();
}

INSTANTIATE_TEST_SUITE_P(Seeds, OptionsMeanwhile, testing::Range(1u, 9u));

TEST_F(BootOptionsTest, MalformedAndForeignVariablesAreSkipped) {
  const Bytes good = AddFailing(0xA, "good");
  const Bytes path = MakePath({sim::FileNode(u"x")});
  const auto size = static_cast<uint16_t>(path.size());
  SetGlobal(u"Boot0001", Pack(1, size, u'n', u'o'));                             // no terminator
  SetGlobal(u"Boot0002", Pack(1, static_cast<uint16_t>(size + 1), u"a", path));  // path too long
  SetGlobal(u"Boot0003", Pack(1, uint16_t{8}, u"a", Bytes{4, 4, 0, 0, 0x7F, 0xFF, 4, 0}));
  SetGlobal(u"Boot000a", Pack(1, size, u"twin", path));
  SetGlobal(u"Boot00G0", good);
  machine.variables.Set(u"Boot000A", kBootManagerVariableGuid, good);
  Load();
  EXPECT_EQ(EntryNames(false), Texts{u"good"});
}

TEST_F(BootOptionsTest, DriveOptionsShowTheSizeOfTheWholeDisk) {
  const sim::Drive& drive = machine.AddUsbDrive();
  EFI_BLOCK_IO_MEDIA& media =
      *machine.handles.Get<EFI_BLOCK_IO_PROTOCOL>(drive.DeviceHandle())->Media;
  media.LastBlock = (uint64_t{3} << 40) / media.BlockSize - 1;
  AddOption(1, u"Stick  ", drive.PathOf(u"\\a.efi"));
  Load();
  EXPECT_EQ(GetBootEntryName(0, false), u"Stick (3145728MB) ");
}

// Without a name from its ROM, a device is named after the last messaging node that says what it
// is; a node of another type never counts, whatever its subtype.
TEST_F(BootOptionsTest, LegacyDeviceIsNamedAfterItsPath) {
  StartBoard();
  const struct {
    Bytes path;
    std::u16string name;
  } cases[] = {
      {MakePath({sim::PciRootNode(), sim::PciNode(1, 1)}), u"Unknown HDD"},
      {MakePath({sim::MakeNode(PathNode::Scsi, Pack(uint16_t{3}, uint16_t{1}))}),
       u"SCSI 3 LUN 1 HDD"},
      {MakePath({sim::UsbNode(4), sim::PciNode(2, 0)}), u"USB 4 HDD"},
      {MakePath({sim::MakeNode(PathNode::Ipv4, Pack(Bytes(8), uint16_t{67}, Bytes(9)))}),
       u"Network IPv4 Device 67 HDD"},
      {MakePath({sim::MakeNode(PathNode::MacAddress, Bytes{2, 0, 0, 0, 0, 0x1F})}),
       u"Mac: 02000000001F HDD"},
  };
  for (const auto& [path, name] : cases) {
    std::vector<BBS_TABLE> devices(1);
    devices[0].DeviceType = BBS_HARDDISK;
    devices[0].DeviceHandle = machine.handles.InstallPath(path);
    EXPECT_EQ(NameBbsDevice({.devices = devices}, 0), name);
  }
}

TEST(OrderSlotTest, KeepsTheEnabledEntriesInFront) {
  using Order = std::vector<uint16_t>;
  constexpr uint16_t kOff = 0xFFFF;
  const std::tuple<Order, size_t, uint16_t, Order> cases[] = {
      {{1, 2, 3}, 0, kOff, {2, 3, kOff}},    {{1, 2, 3}, 0, 3, {3, 2, 1}},
      {{2, kOff, kOff}, 2, 1, {2, 1, kOff}}, {{1, 2, 3, kOff}, 3, 1, {2, 3, 1, kOff}},
      {{1, 2, kOff}, 0, 3, {3, 2, kOff}},    {{1, 2}, 2, 1, {1, 2}},
  };
  for (auto [order, slot, value, expected] : cases) {
    UpdateOrderSlot(order, slot, value, kOff);
    EXPECT_EQ(order, expected);
  }
}

TEST_F(BootOptionsTest, BootQuestionListsTheOptionsAndReusesTheirStrings) {
  AddFailing(5, "five");
  AddFailing(2, "two");
  Load();
  CONTROL_INFO first = MakeQuestion();
  FillBootOptionList(first, 1);
  EXPECT_EQ(Choices(first),
            (std::vector<Choice>{{u"five", 5, 1}, {u"two", 2, 0x11}, {u"Disabled", 0xFFFF, 1}}));

  gBootOptions[0].description = u"renamed";
  CONTROL_INFO second = MakeQuestion();
  FillBootOptionList(second, 0);
  EXPECT_EQ(std::get<0>(Choices(first)[0]), u"renamed");
}

TEST_F(BootOptionsTest, DriverQuestionListsTheDriversWithAMarkerOfTheirOwn) {
  SetGlobal(u"DriverFFFF", AddFailing(1, "raid"));
  Load();
  CONTROL_INFO control = MakeQuestion();
  FillDriverOptionList(control, 0);
  EXPECT_EQ(Choices(control),
            (std::vector<Choice>{{u"raid", 0xFFFF, 0x11}, {u"Disabled", 0xFFFE, 1}}));
}

TEST_F(BootOptionsTest, LanguagesComeFromTheCodesElseThePlatformLanguageElseEnglish) {
  const auto codes = [] {
    BuildLanguageTable();
    std::string all;
    for (const LANGUAGE_ENTRY& entry : gLanguageTable) all += entry.code + ' ';
    return all;
  };
  StartBoard();
  EXPECT_EQ(codes(), "en-US ");
  SetGlobal(u"PlatformLang", Pack("de-DE"));
  EXPECT_EQ(codes(), "de-DE ");
  SetGlobal(u"PlatformLangCodes", sim::TextBytes("fr-FR;en-US"));
  EXPECT_EQ(codes(), "fr-FR en-US ");

  CONTROL_INFO control = MakeQuestion();
  FillLanguageOptions(control);
  EXPECT_EQ(Choices(control).at(1), (Choice{gLanguageTable[1].name, 1, 1}));
  EXPECT_NE(gLanguageTable[1].name, u"");
  // Nobody is left who could refuse a choice.
  control.interactive = true;
  EXPECT_EQ(CallQuestionCallback(control, CallbackRequest::Changing), EFI_SUCCESS);
}

// Hard disks 1 (on ATA, with a handle) and 3 (named by its ROM), and the CD drive 2.
class LegacyOptionsTest : public BootOptionsTest {
 protected:
  static constexpr uint16_t kFirstDisabled = kLegacyDeviceDisabled | 1;

  LegacyOptionsTest() {
    devices_[0].BootPriority = BBS_IGNORE_ENTRY;
    devices_[1].DeviceType = devices_[3].DeviceType = BBS_HARDDISK;
    devices_[1].DeviceHandle = machine.handles.InstallPath(diskPath_);
    channel_.IdentifyDrive[0][kIdentifySataCapabilitiesWord] = 0x0004;
    devices_[2].DeviceType = BBS_CDROM;
    devices_[3].DescStringSegment = 0xC800;
    devices_[3].DescStringOffset = 0x20;
    for (size_t i = 0; i < 60; ++i) machine.hardware.memory[0xC8020 + i] = 'R';
    bios_.GetBbsInfo = sim::kMethod<&LegacyOptionsTest::GetInfo>;
    bios_.LegacyBoot = sim::kMethod<&LegacyOptionsTest::LegacyBoot>;
    machine.handles.Install(bios_.Get());
    AddBbsOption(1, BBS_HARDDISK);
  }

  static Bytes Group(uint32_t type, const Numbers& entries) {
    return Pack(type, static_cast<uint16_t>(2 + 2 * entries.size()), entries);
  }

  void AddBbsOption(uint16_t number, uint16_t type) {
    AddOption(number, u"Group", MakePath({sim::MakeNode(PathNode::Bbs, Pack(type, Bytes(3)))}));
  }

  void SetDevOrder(Bytes order) {
    machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, std::move(order));
  }
  Bytes DevOrder() { return machine.variables.Get(u"LegacyDevOrder", kLegacyDevOrderVariableGuid); }

  void ListDiskAsDisabled() {
    machine.variables.Set(u"DisabledDevs", kBootManagerVariableGuid,
                          Pack(MakePath({sim::PciRootNode()}), diskPath_, Bytes{1, 1, 0, 0}));
  }

  // The priorities of devices 1 to 3 at each legacy boot.
  std::vector<Numbers> boots_;

 private:
  EFI_STATUS GetInfo(uint16_t* channelCount, HDD_INFO** channels, uint16_t* count,
                     BBS_TABLE** devices) {
    *channelCount = 1;
    *channels = &channel_;
    *count = static_cast<uint16_t>(devices_.size());
    *devices = devices_.data();
    return EFI_SUCCESS;
  }

  EFI_STATUS LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
    Numbers& priorities = boots_.emplace_back();
    for (size_t i = 1; i < devices_.size(); ++i)
      priorities.push_back(uint16_t{devices_[i].BootPriority});
    return EFI_DEVICE_ERROR;
  }

  const Bytes diskPath_ =
      MakePath({sim::PciRootNode(), sim::MakeNode(PathNode::Atapi, Bytes{1, 0, 0, 0})});
  HDD_INFO channel_{};
  std::vector<BBS_TABLE> devices_{4};
  sim::Interface<EFI_LEGACY_BIOS_PROTOCOL> bios_{{}, this};
};

TEST_F(LegacyOptionsTest, UnlistedDeviceIsEnabledAndAnOptionWithoutAGroupLeavesTheOrder) {
  AddBbsOption(2, BBS_USB);
  SetDevOrder(Group(BBS_HARDDISK, {kFirstDisabled, 3}));
  Load();
  EXPECT_EQ(DevOrder(), (Bytes{2, 0, 0, 0, 6, 0, 1, 0, 3, 0}));
  EXPECT_EQ(BootOrder(), Numbers{1});
  ExpectCount(u"LegacyDev", kLegacyDevOrderVariableGuid, 1);
  ExpectCount(u"LegacyGroup", kLegacyDevOrderVariableGuid, 0);
  EXPECT_EQ(EntryNames(false), (Texts{u"SATA 2 HDD", std::u16string(50, u'R')}));
}

TEST_F(LegacyOptionsTest, ListedDeviceStaysDisabledAndIsNeverBooted) {
  AddBbsOption(2, BBS_CDROM);
  SetDevOrder(Pack(Group(BBS_CDROM, {2, 200}), Group(BBS_HARDDISK, {kFirstDisabled, 3})));
  ListDiskAsDisabled();
  PowerOn();
  EXPECT_EQ(DevOrder(), Pack(Group(BBS_HARDDISK, {3, kFirstDisabled}), Group(BBS_CDROM, {2})));
  // A group is booted once for each of its devices.
  EXPECT_EQ(boots_, (std::vector<Numbers>{{BBS_DO_NOT_BOOT_FROM, 1, 0},
                                          {BBS_DO_NOT_BOOT_FROM, 1, 0},
                                          {BBS_DO_NOT_BOOT_FROM, 0, BBS_UNPRIORITIZED_ENTRY}}));
  EXPECT_FALSE(IsBootEntryDisabled(0, false, false));
  EXPECT_TRUE(IsBootEntryDisabled(1, false, false));
}

TEST_F(LegacyOptionsTest, GroupWithOnlyDisabledDevicesIsSkipped) {
  SetDevOrder(Group(BBS_HARDDISK, {kFirstDisabled}));
  ListDiskAsDisabled();
  PowerOn();
  EXPECT_THAT(boots_, testing::IsEmpty());
  EXPECT_EQ(GetBootOptionName(gBootOptions[0]), u"Disabled in BBS Order");
}

TEST_F(LegacyOptionsTest, MenuChoiceGetsTheFirstRank) {
  AddBbsOption(2, BBS_CDROM);
  SetDevOrder(Pack(Group(BBS_HARDDISK, {1, 3}), Group(BBS_CDROM, {2})));
  Load();
  BootFromMenuIndex(1);
  EXPECT_EQ(boots_, (std::vector<Numbers>{{1, 2, 0}, {1, 2, 0}}));
}

TEST_F(LegacyOptionsTest, GroupThatOverrunsTheVariableChangesNothing) {
  const Bytes damaged = Pack(Group(BBS_CDROM, {2}), uint32_t{BBS_HARDDISK}, Numbers{10, 1, 3});
  SetDevOrder(damaged);
  Load();
  EXPECT_EQ(DevOrder(), damaged);
  EXPECT_EQ(BootOrder(), Numbers{1});
  EXPECT_EQ(GetBootEntryCount(), 0);
}

TEST_F(LegacyOptionsTest, SetupEditsOnlyTheSlotsOfTheCurrentGroup) {
  AddBbsOption(0, BBS_CDROM);
  SetGlobal(u"BootOrder", Pack(Numbers{0, 1}));
  const Bytes disks = Group(BBS_HARDDISK, {1, 3});
  const Bytes cd = Group(BBS_CDROM, {2});
  SetDevOrder(Pack(disks, cd));
  Load();
  SelectBbsGroup(0);
  CONTROL_INFO control = MakeQuestion();
  FillBbsGroupOptionList(control, 0);
  const size_t slot = GetQuestionOffset(control);
  EXPECT_EQ(slot, cd.size() + 6);

  EXPECT_EQ(sim::ToBytes(UpdateBbsGroupOrder(0xFFFF, slot).View()),
            Pack(cd, Group(BBS_HARDDISK, {3, 0xFFFF})));
  EXPECT_FALSE(UpdateBbsGroupOrder(1, slot + 4));
  EXPECT_FALSE(UpdateBbsGroupOrder(1, slot - 2));
  EXPECT_EQ(GetBbsGroupNeighbour(slot, false), 3);
  EXPECT_EQ(GetBbsGroupNeighbour(slot, true), 1);

  // Defaults are applied to the groups in their places, and nothing is stored yet.
  const Bytes defaultDisks = Group(BBS_HARDDISK, {3, 1});
  EXPECT_EQ(sim::ToBytes(ApplyLegacyGroupDefaults(Pack(defaultDisks, cd)).View()),
            Pack(cd, defaultDisks));
  EXPECT_EQ(machine.handles.TimesInstalled(kBootOrderChangedEventGuid), 0u);
}

TEST_F(LegacyOptionsTest, DefaultsBringBackTheBoardsOrdersOfOptionsAndDevices) {
  AddBbsOption(2, BBS_CDROM);
  const Bytes cd = Group(BBS_CDROM, {2});
  const Bytes defaultDisks = Group(BBS_HARDDISK, {3, 1});
  SetDevOrder(Pack(Group(BBS_HARDDISK, {1, 3}), cd));
  machine.variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, Pack(Numbers{2, 1}));
  machine.variables.Set(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid,
                        Pack(cd, defaultDisks));
  Load();
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  EXPECT_FALSE(AlignDefaultLegacyDevOrder(Pack(Group(BBS_USB, {2}), defaultDisks)));
  EXPECT_FALSE(AlignDefaultLegacyDevOrder(defaultDisks));

  LoadDefaults(gStdDefaultsCache, nullptr);
  ASSERT_EQ(SaveBootOrder(), EFI_SUCCESS);
  EXPECT_EQ(BootOrder(), (Numbers{2, 1}));
  EXPECT_EQ(DevOrder(), Pack(defaultDisks, cd));
  EXPECT_EQ(machine.handles.TimesInstalled(kBootOrderChangedEventGuid), 2u);
}

}  // namespace
