// What a save makes of the legacy device groups, while others change them and the boot order.
#include <algorithm>
#include <string_view>
#include <tuple>

#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/boot_options/legacy_dev_order.h"
#include "engine/boot_options/option_variables.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/legacy_bios.h"
#include "tests/pages/boot_options.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;
using sim::Bytes;
using sim::Pack;
using testing::UnorderedElementsAreArray;
using Entries = std::vector<uint16_t>;
using Names = std::vector<std::u16string>;

constexpr char kSaveFailed[] = "Some settings could not be saved.";

Bytes Group(uint32_t type, const Entries& entries) {
  return Pack(type, static_cast<uint16_t>(2 + 2 * entries.size()), entries);
}

constexpr uint16_t Disabled(uint16_t device) { return kLegacyDeviceDisabled | device; }

const Bytes kDisks = Group(BBS_HARDDISK, {1, 2});
const Bytes kDisksSwapped = Group(BBS_HARDDISK, {2, 1});
const Bytes kUsbDrives = Group(BBS_USB, {3, 4});
const Bytes kUsbSwapped = Group(BBS_USB, {4, 3});
// What the board stores when it finds the drives, and gives as the defaults.
const Bytes kBoardOrder = Pack(kDisks, kUsbDrives);

constexpr uint16_t kDiskOption = 1;
constexpr uint16_t kUsbOption = 2;

// Two SATA disks, the BBS devices 1 and 2, and two USB drives, 3 and 4: one group of each kind,
// whose options are Boot0001 and Boot0002.
class LegacySaves : public SetupTest {
 protected:
  LegacySaves() {
    machine.AddSataDrive();
    machine.AddSataDrive();
    machine.AddUsbDrive();
    machine.AddUsbDrive();
    for (const auto& [number, type, name] : {std::tuple{kDiskOption, BBS_HARDDISK, u"Hard Drive"},
                                             std::tuple{kUsbOption, BBS_USB, u"USB"}}) {
      // As the board makes them.
      const Bytes path =
          sim::MakePath({sim::MakeNode(PathNode::Bbs, Pack(uint16_t{type}, uint32_t{0}))});
      machine.variables.Set(NameOptionVariable(u"Boot", number).name, EFI_GLOBAL_VARIABLE,
                            Pack(LOAD_OPTION_ACTIVE, static_cast<uint16_t>(path.size()),
                                 std::u16string(name), u'\0', path));
    }
    machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Pack(kDiskOption, kUsbOption));
  }

  // Enters setup over this order of the groups, which the board keeps as long as no drive comes
  // or goes.
  void Start(const Bytes& devOrder = kBoardOrder) {
    machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, devOrder);
    StartSetup(std::string("legacy-bios ").append(kKeepBootOptions));
    ASSERT_EQ(DevOrder(), devOrder);
    ASSERT_EQ(ReadStoredBootOrder(), (Entries{kDiskOption, kUsbOption}));
    // The first save stores what the board works out at each save.
    ConfirmExitItem("Save Changes");
    Remember();
  }

  // What the store holds now is what the next save is compared with.
  void Remember() {
    before_ = machine.variables.All();
    machine.variables.writes.clear();
    changeEvents_ = machine.handles.TimesInstalled(kBootOrderChangedEventGuid);
  }

  Bytes DevOrder() const {
    return machine.variables.Get(u"LegacyDevOrder", kLegacyDevOrderVariableGuid);
  }
  Bytes DisabledDevs() const {
    return machine.variables.Get(u"DisabledDevs", kBootManagerVariableGuid);
  }
  // The device paths of these BBS devices, one after the other.
  static Bytes PathsOf(const Entries& devices) {
    Bytes paths;
    for (const uint16_t device : devices) {
      const Bytes path = sim::ToBytes(GetBbsInfo()->DevicePath(device));
      paths.insert(paths.end(), path.begin(), path.end());
    }
    return paths;
  }

  // Another driver, the board or the operating system writes the variable.
  void StoreMeanwhile(std::u16string_view name, const EFI_GUID& guid, Bytes value,
                      uint32_t attributes = kStoredRuntimeVariable) {
    machine.variables.Set(name, guid, std::move(value), attributes);
    before_ = machine.variables.All();
  }

  // Puts the group's second device first.
  void ReorderGroup(std::string_view page) {
    OpenForm("Boot", {page});
    Activate("Boot Option #1");
    machine.Press({Down, Enter});
    Wait();
  }

  // The names of the variables that differ from what the store held before the save, or what
  // another party stored meanwhile. Setup's own records of its saves and its pages are left out.
  Names ChangedVariables(const Names& alsoLeftOut = {}) const {
    Names leftOut = {u"ResetPending", u"SetUpdateCountVar", u"BiosEventLog", u"StarL",
                     u"FPLayoutOrder"};
    leftOut.insert(leftOut.end(), alsoLeftOut.begin(), alsoLeftOut.end());
    Names changed;
    const std::vector<sim::Variable>& after = machine.variables.All();
    const auto note = [&](const sim::Variable& variable, const std::vector<sim::Variable>& other) {
      if (std::ranges::count(other, variable) == 0 &&
          std::ranges::count(changed, variable.name) == 0 &&
          std::ranges::count(leftOut, variable.name) == 0) {
        changed.push_back(variable.name);
      }
    };
    for (const sim::Variable& variable : after) note(variable, before_);
    for (const sim::Variable& variable : before_) note(variable, after);
    return changed;
  }

  size_t DevOrderWrites() const {
    return std::ranges::count(machine.variables.writes, u"LegacyDevOrder");
  }
  size_t ChangeEvents() const {
    return machine.handles.TimesInstalled(kBootOrderChangedEventGuid) - changeEvents_;
  }

 private:
  std::vector<sim::Variable> before_;
  size_t changeEvents_ = 0;
};

class LegacySave;

struct LEGACY_SAVE {
  const char* name;
  void (LegacySave::*edit)();
  // What others store after setup has read the variables; nothing when empty.
  Bytes devOrderMeanwhile;
  Entries disabledMeanwhile;  // the devices whose paths DisabledDevs lists
  Entries bootOrderMeanwhile;
  // The variable whose writes the store refuses from then on, if any.
  const char16_t* refused = nullptr;
  // What the save leaves.
  Bytes devOrder;
  Entries disabled;
  Names changed;
};

void PrintTo(const LEGACY_SAVE& save, std::ostream* out) { *out << save.name; }

class LegacySave : public LegacySaves, public testing::WithParamInterface<LEGACY_SAVE> {
 public:
  void ReorderDisks() { ReorderGroup("Hard Drive BBS Priorities"); }
  void ReorderUsbDrives() { ReorderGroup("USB Device BBS Priorities"); }
  void DisableFirstDisk() {
    OpenForm("Boot", {"Hard Drive BBS Priorities"});
    Choose("Boot Option #1", "Disabled");
    Wait();
  }
  void ChangeAnotherSetting() {
    OpenForm("Boot", {"Boot Configuration"});
    Choose("Tab Animation", "Disabled");
  }
};

TEST_P(LegacySave, SendsOnlyTheUsersChangeOntoWhatIsStored) {
  const LEGACY_SAVE& save = GetParam();
  Start();
  if (!save.devOrderMeanwhile.empty()) {
    StoreMeanwhile(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, save.devOrderMeanwhile);
  }
  if (!save.disabledMeanwhile.empty()) {
    StoreMeanwhile(u"DisabledDevs", kBootManagerVariableGuid, PathsOf(save.disabledMeanwhile),
                   kStoredVariable);
  }
  if (!save.bootOrderMeanwhile.empty()) {
    StoreMeanwhile(u"BootOrder", EFI_GLOBAL_VARIABLE, Pack(save.bootOrderMeanwhile));
  }
  if (save.refused) machine.variables.RefuseWrites(save.refused);
  (this->*save.edit)();

  ConfirmExitItem("Save Changes");
  EXPECT_EQ(DevOrder(), save.devOrder);
  EXPECT_EQ(DisabledDevs(), PathsOf(save.disabled));
  EXPECT_THAT(ChangedVariables(), UnorderedElementsAreArray(save.changed));
  const bool written = std::ranges::count(save.changed, u"LegacyDevOrder") != 0;
  EXPECT_EQ(DevOrderWrites(), written ? 1u : 0u);
  // A refused boot order is not this test's subject.
  if (save.bootOrderMeanwhile.empty()) {
    EXPECT_EQ(ChangeEvents(), written ? 1u : 0u);
  }
  // The boot order is written only when the user moves a boot option, which these edits do not.
  const bool fails = save.refused && std::u16string_view(save.refused) != u"BootOrder";
  EXPECT_EQ(Shows(kSaveFailed), fails);

  // What was saved is no change for the next save.
  if (save.refused) return;
  Remember();
  ConfirmExitItem("Save Changes");
  EXPECT_THAT(ChangedVariables(), testing::IsEmpty());
  EXPECT_EQ(DevOrderWrites(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacySave,
    testing::Values(
        LEGACY_SAVE{.name = "AnotherGroupReorderedMeanwhile",
                    .edit = &LegacySave::ReorderDisks,
                    .devOrderMeanwhile = Pack(kDisks, kUsbSwapped),
                    .devOrder = Pack(kDisksSwapped, kUsbSwapped),
                    .changed = {u"LegacyDevOrder"}},
        LEGACY_SAVE{.name = "TheSameChangeStoredMeanwhile",
                    .edit = &LegacySave::ReorderUsbDrives,
                    .devOrderMeanwhile = Pack(kDisksSwapped, kUsbSwapped),
                    .devOrder = Pack(kDisksSwapped, kUsbSwapped)},
        LEGACY_SAVE{.name = "ADriveGoneMeanwhileAndAnotherSettingChanged",
                    .edit = &LegacySave::ChangeAnotherSetting,
                    .devOrderMeanwhile = Pack(kDisksSwapped, Group(BBS_USB, {3})),
                    .devOrder = Pack(kDisksSwapped, Group(BBS_USB, {3})),
                    .changed = {u"Setup"}},
        LEGACY_SAVE{.name = "ADriveGoneMeanwhileFromAnotherGroup",
                    .edit = &LegacySave::ReorderDisks,
                    .devOrderMeanwhile = Pack(kDisks, Group(BBS_USB, {3})),
                    .devOrder = Pack(kDisksSwapped, Group(BBS_USB, {3})),
                    .changed = {u"LegacyDevOrder"}},
        LEGACY_SAVE{.name = "ADriveGoneMeanwhileFromTheGroupThatIsReordered",
                    .edit = &LegacySave::ReorderUsbDrives,
                    .devOrderMeanwhile = Pack(kDisks, Group(BBS_USB, {4})),
                    .devOrder = Pack(kDisks, Group(BBS_USB, {4}))},
        LEGACY_SAVE{.name = "ADeviceDisabledMeanwhileInAnotherGroup",
                    .edit = &LegacySave::DisableFirstDisk,
                    .devOrderMeanwhile = Pack(kDisks, Group(BBS_USB, {3, Disabled(4)})),
                    .disabledMeanwhile = {4},
                    .devOrder = Pack(Group(BBS_HARDDISK, {2, Disabled(1)}),
                                     Group(BBS_USB, {3, Disabled(4)})),
                    .disabled = {4, 1},
                    .changed = {u"LegacyDevOrder", u"DisabledDevs"}},
        // The boot order keeps a number without an option before the USB group's.
        LEGACY_SAVE{.name = "AnUnknownNumberInABootOrderThatCannotBeWritten",
                    .edit = &LegacySave::DisableFirstDisk,
                    .bootOrderMeanwhile = {kDiskOption, 9, kUsbOption},
                    .refused = u"BootOrder",
                    .devOrder = Pack(Group(BBS_HARDDISK, {2, Disabled(1)}), kUsbDrives),
                    .disabled = {1},
                    .changed = {u"LegacyDevOrder", u"DisabledDevs"}},
        // Nor are the disabled devices listed, or the next boot would take them for disabled.
        LEGACY_SAVE{.name = "ALegacyOrderThatCannotBeWritten",
                    .edit = &LegacySave::DisableFirstDisk,
                    .refused = u"LegacyDevOrder",
                    .devOrder = kBoardOrder}),
    [](const auto& info) { return std::string(info.param.name); });

// Defaults whose boot order leaves out the USB group's option, over groups that the user had
// ordered otherwise.
TEST_F(LegacySaves, DefaultsOrderEveryGroup) {
  machine.variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, Pack(kDiskOption));
  Start(Pack(kDisksSwapped, kUsbSwapped));
  ASSERT_EQ(machine.variables.Get(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid),
            kBoardOrder);

  Confirm(F5);
  ConfirmExitItem("Save Changes");
  EXPECT_EQ(DevOrder(), kBoardOrder);
  EXPECT_THAT(ChangedVariables(), UnorderedElementsAreArray(Names{u"LegacyDevOrder"}));
  EXPECT_EQ(DevOrderWrites(), 1u);
  EXPECT_FALSE(Shows(kSaveFailed));
}

}  // namespace
