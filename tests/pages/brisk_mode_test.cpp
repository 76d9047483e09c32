/*
 * Drives Brisk Mode and its popups through simulated keys, clicks and drags, then judges them by
 * the text on screen, the pixels and the variables stored. Fixture constructors write boot options
 * and setup bytes to the variable store, so this happens before `Start`, which brings up setup on
 * that store. Tests of saving take a snapshot of the variables, act, call `SaveAndReset`, and
 * compare what changed. Parameterized suites run one check over several ways of loading defaults
 * or bringing values back, each given as a pointer to a fixture method.
 */
#include "pages/brisk/brisk_mode.h"

#include <set>

#include "engine/model/post_status.h"
#include "engine/model/setup_run.h"
#include "gui/containers/page_container.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/list_box.h"
#include "gui/controls/push_button.h"
#include "pages/extension/edited_variables.h"
#include "pages/questions/form_navigation.h"
#include "pages/theme/theme.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/hardware_info.h"
#include "platform/protocols/setup_extension.h"
#include "tests/pages/brisk_test.h"
#include "tests/pages/changed_settings.h"
#include "tests/pages/user_profile_steps.h"

namespace {

using namespace std::chrono_literals;
using namespace sim::key;

// `BootOrder` starts as 1, 2, 3, with the hidden option between the two shown ones, so that a
// reordering which disturbs it can be told from one that leaves it in place.
class BriskMode : public BriskTest {
 protected:
  BriskMode() {
    AddOption(1, "First");
    AddOption(2, "Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    AddOption(3, "Last");
  }

  // Packs the numbers as `BootOrder` stores them, two bytes each, for comparison with the raw
  // variable.
  static sim::Bytes Order(uint16_t a, uint16_t b, uint16_t c) { return sim::Pack(a, b, c); }

  // Both arrows are hit by pixel position, so these helpers hold only for the screen layout that
  // the positions were taken from. A test that changes the resolution should find its targets with
  // `Locate`.
  void ClickPreviousMode() { machine.Click(794, 280); }
  void ClickNextMode() { machine.Click(949, 280); }
};

TEST_F(BriskMode, ShowsTheMachineAndSwitchesModes) {
  Start();
  Photograph();
  ASSERT_EQ(gCurrentPageNode, gBriskModeRoot);
  // Parts of texts are enough here. The units with a leading space match whatever number the
  // sensor gives.
  for (const char* text : {"D450U-TALMOR", "Speed: 3", "DIMM_A1", "SATA6G_1", " RPM", "°C", " V"})
    EXPECT_TRUE(Shows(text)) << text;

  machine.Press(F7);
  EXPECT_EQ(gCurrentPageNode, gAdvancedModeRoot);
  machine.Press(F7);
  EXPECT_EQ(gCurrentPageNode, gBriskModeRoot);
  Click("Advanced Mode(F7)");
  EXPECT_EQ(gCurrentPageNode, gAdvancedModeRoot);
}

// Keys struck while setup builds its first page, or while a tab slides in, wait in the firmware's
// buffer behind the Del that opened setup or the arrow that started the slide. None is lost.
TEST_F(BriskMode, HotKeysStruckWhileAPageIsBuiltOrSlidesInAct) {
  // `Start` is not used, because the keys have to enter the buffer at the moment when
  // `gPostStatus` turns to `InSetup`, before `Wait` lets the first page settle.
  machine.PowerOn(kOptions);
  machine.keyboard.Queue(Delete);
  ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
  // The two spare Deletes stand before F7, so Advanced Mode appears only if setup reads past them
  // and still acts on the key behind.
  for (const sim::Key key : {Delete, Delete, F7}) machine.keyboard.Queue(key);
  Wait();
  EXPECT_EQ(gCurrentPageNode, gAdvancedModeRoot);

  machine.keyboard.Queue(Right);
  // Short enough to stop in the middle of the slide. The assertion below keeps the test from
  // passing on a slide that has already ended.
  machine.RunFor(50ms);
  ASSERT_FALSE(gPageTransitionIdle) << "the tab slides in";
  for (const sim::Key key : {Right, F7}) machine.keyboard.Queue(key);
  Wait();
  EXPECT_EQ(gCurrentPageNode, gBriskModeRoot);
}

TEST_F(BriskMode, RaidHidesTheDrives) {
  // The byte must be stored before `Start`. The heading then stays on the page while the port
  // names, such as SATA6G_1, are gone.
  SetSetupByte(SetupByte::kSataMode, 1);
  Start();
  EXPECT_TRUE(Shows("SATA Information"));
  EXPECT_FALSE(Shows("SATA6G"));
}

TEST_F(BriskMode, EveryControlIsReachedByKeyboard) {
  Start();
  machine.Press(Right);
  // Collects the focus after the first arrow and after each of 12 Downs and 12 Rights. A set
  // ignores controls visited twice, and the superset check allows further controls to be reached.
  std::set<std::string> reached = {Focused()};
  for (const sim::Key key : {Down, Right}) {
    for (int step = 0; step < 12; ++step) {
      machine.Press(key);
      reached.insert(Focused());
    }
  }
  EXPECT_THAT(reached, testing::IsSupersetOf({"English", "Disabled", "VixFan Control", "Normal",
                                              "Switch all", "First", "Last", "Boot Menu(F8)",
                                              "Search on FAQ"}));
}

TEST_F(BriskMode, ReadingsAndFanIconsFollowTheSensors) {
  Start();
  // Takes the first animated image in the tree. The checks at the end need it to be the icon of
  // the CPU fan, the one channel that reads 0 below.
  const auto* icon = FindNodeIf(gBriskModeRoot, [](const GUI_NODE& node) {
                       return node.kind == WidgetKind::AnimatedImage;
                     })->WidgetAs<CAnimatedImage>();
  EXPECT_TRUE(icon->IsPlaying());
  // Swaps the function pointer in the live protocol, which works because a lambda without captures
  // converts to a plain pointer. The other channels read 777, so that text proves a refresh, while
  // the 0 must stop the icon.
  LocateProtocol<HardwareMonitorProtocol>()->GetFanSpeed = [](MonitorChannel channel) -> uint64_t {
    return channel == MonitorChannel::CpuFan ? 0 : 777;
  };
  machine.RunFor(8s);
  EXPECT_TRUE(Shows("777 RPM"));
  EXPECT_FALSE(icon->IsPlaying());
  EXPECT_EQ(icon->GetImageNumber(), 1837);
}

// The shown options trade places around the hidden one. Slots 0 and 2 held 1 and 3 and now hold 3
// and 1, while 2 keeps slot 1, which gives 3, 2, 1. Simply moving Last to the front would have
// given 3, 1, 2.
TEST_F(BriskMode, DraggingMovesOnlyTheShownOptions) {
  Start();
  EXPECT_FALSE(Shows("Hidden"));
  DragOnto("Last", "First");
  EXPECT_LT(Locate("Last").y, Locate("First").y);
  SaveAndReset();
  EXPECT_EQ(StoredBootOrder(), Order(3, 2, 1));
}

TEST_F(BriskMode, KeysMoveAnOptionAndTheOrderSurvivesAdvancedMode) {
  Start();
  MoveFocusTo("Last");
  // One shown option stands above Last, so the second plus finds it at the top already. It must
  // neither wrap round nor lose the focus.
  machine.Type(u"++");
  EXPECT_EQ(Focused(), "Last");
  // Goes to Advanced Mode and back with the new order still unsaved.
  machine.Press({F7, F7});
  EXPECT_LT(Locate("Last").y, Locate("First").y);
  SaveAndReset();
  EXPECT_EQ(StoredBootOrder(), Order(3, 2, 1));
}

TEST_F(BriskMode, SwitchAllTradesTheTuningPanelForALongerList) {
  // Numbers 4 to 15 join the fixture's three: 15 options in `BootOrder`, 14 of them shown, too
  // many for the short list.
  for (uint16_t number = 4; number < 16; ++number)
    AddOption(number, "Extra" + std::to_string(number));
  Start();
  const VIEW_POINT before = Locate("First");
  EXPECT_FALSE(Shows("Extra8"));
  Click("Switch all");
  Photograph();
  EXPECT_TRUE(Shows("Extra8"));
  EXPECT_FALSE(Shows("Brisk System Tuning"));
  Click("Switch all");
  EXPECT_EQ(Locate("First"), before);
  EXPECT_TRUE(Shows("Brisk System Tuning"));

  // The drag happens in the short list again, where the later options are out of view. They must
  // still be saved.
  DragOnto("Last", "First");
  SaveAndReset();
  // 15 options of two bytes each make 30 bytes. The last number starts at byte 28, low byte first,
  // and must still be 15.
  EXPECT_EQ(StoredBootOrder().size(), 30u);
  EXPECT_EQ(StoredBootOrder().at(28), 15);
}

// Centred, a name of more lines than its item has would lose its first line.
TEST_F(BriskMode, ALongNameShowsItsStartAndAnEllipsis) {
  // The first name has to fit whole and the others have to be cut, as `ExpectStartsOfNames`
  // demands. The last is one unbroken word, so it offers no space to wrap at. The first eight
  // characters differ from name to name, because the helper finds the buttons by them.
  const std::string kWords = " on the second SATA port, a drive with a name that goes on and on";
  const std::string kNames[] = {"Drive 04" + kWords, "Drive 05" + kWords + kWords,
                                "Drive 06" + kWords + kWords + kWords + kWords,
                                "Drive07:" + std::string(300, 'x')};
  for (uint16_t number = 4; const std::string& name : kNames) AddOption(number++, name);
  Start();
  Click("Switch all");
  Photograph();

  ExpectStartsOfNames(gBriskModeRoot, kNames);
}

// The arrows go round Power Saving, Normal and Zelt Optimal. From Customized, left gives Zelt
// Optimal, and right from there wraps to Power Saving. Customized does not come back once left.
TEST_F(BriskMode, TheArrowsNeverReachCustomizedAndApplyOnLeaving) {
  SetSetupByte(SetupByte::kPerformanceMode, 7);
  Start();
  EXPECT_TRUE(Shows("Customized"));
  ClickPreviousMode();
  EXPECT_TRUE(Shows("Zelt Optimal"));
  ClickNextMode();
  EXPECT_TRUE(Shows("Power Saving"));
  ClickPreviousMode();
  Photograph();
  EXPECT_TRUE(Shows("Zelt Optimal"));

  // With this register reading Power Saving drops out of the round: right from Zelt Optimal now
  // gives Normal, where it gave Power Saving above.
  LocateProtocol<FanHardwareProtocol>()->ReadRegister = [](auto*, uint16_t, uint8_t* type) {
    *type = 4;
    return EFI_SUCCESS;
  };
  ClickNextMode();
  EXPECT_TRUE(Shows("Normal"));
  ClickPreviousMode();
  // Picking a mode changes what is shown, not the byte, which is still 7. Leaving with F7 writes
  // 2, for Zelt Optimal.
  EXPECT_EQ(GetSetupByte(SetupByte::kPerformanceMode), 7);
  machine.Press(F7);
  EXPECT_EQ(GetSetupByte(SetupByte::kPerformanceMode), 2);
}

// Changes two things, the memory profile and the mode, so that the defaults have both to undo. The
// boot options must still be listed afterwards.
TEST_F(BriskMode, DefaultsDropTheMemoryProfileAndTheMode) {
  Start();
  MoveFocusTo("Disabled");
  machine.Press({Enter, Up});
  Photograph();
  machine.Press(Enter);
  EXPECT_TRUE(Shows("DDR4-3200"));
  ClickNextMode();

  Click("Default(F5)");
  Click("Ok");
  EXPECT_FALSE(Shows("DDR4-3200"));
  EXPECT_TRUE(Shows("Normal"));
  EXPECT_TRUE(Shows("First"));
}

// Stores the mode together with the setting that belongs to it. With the mode byte alone, Brisk
// Mode would show Customized.
class PowerSavingStored : public BriskMode {
 protected:
  PowerSavingStored() {
    SetSetupByte(SetupByte::kPerformanceMode, 0);
    SetSetupByte(OverclockingByte::kPowerSaving, 1, VARSTORE_OCMR_SETTINGS_NAME,
                 OCMR_SETTINGS_VARSTORE_GUID);
  }

  // The store once setup has saved it: the first save also stores what the board works out at
  // each save. Back in Brisk Mode.
  std::vector<sim::Variable> StartAndSave() {
    Start();
    machine.Press(F7);
    ConfirmExitItem("Save Changes");
    machine.Press(F7);
    return machine.variables.All();
  }
};

// Declared ahead because the fixture names it as its parameter type, while the struct itself holds
// a pointer to a method of the fixture.
struct BRISK_DEFAULTS;

// The store holds Power Saving, and the defaults have Normal's settings. Whichever way they are
// loaded, Brisk Mode shows and stores the mode of the settings loaded, or the one picked after.
class BriskDefaults : public PowerSavingStored, public testing::WithParamInterface<BRISK_DEFAULTS> {
 public:
  // Like the other two loaders, ends in Brisk Mode, which the test asserts before it clicks any
  // arrow.
  void F5InAdvancedMode() {
    machine.Press(F7);
    Confirm(F5);
    machine.Press(F7);
  }
  void DefaultButton() {
    Click("Default(F5)");
    Click("Ok");
  }
  // Loads the defaults by a direct call while Advanced Mode is open, so no key or dialog tells the
  // pages about it.
  void ThroughTheSetupProtocol() {
    machine.Press(F7);
    LocateProtocol<SetupExtensionProtocol>()->LoadStandardDefaults();
    machine.Press(F7);
  }
};

// One way of loading defaults, the arrow clicks that follow, and what must then be shown and
// stored. `stored` is relative to a store that holds Power Saving.
struct BRISK_DEFAULTS {
  const char* name;
  void (BriskDefaults::*load)();
  int leftArrows;  // from Normal: Power Saving, Zelt Optimal, Normal
  const char* shown;
  // Beside the defaults' own change: setup opens in Advanced Mode.
  CHANGED_BYTES stored;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures, instead of
// the bytes of the struct.
void PrintTo(const BRISK_DEFAULTS& defaults, std::ostream* out) { *out << defaults.name; }

TEST_P(BriskDefaults, ShowAndStoreTheModeOfTheSettings) {
  const std::vector<sim::Variable> before = StartAndSave();
  (this->*GetParam().load)();
  ASSERT_EQ(gCurrentPageNode, gBriskModeRoot);
  for (int arrow = 0; arrow < GetParam().leftArrows; ++arrow) ClickPreviousMode();
  EXPECT_TRUE(Shows(GetParam().shown));
  SaveAndReset();
  // A copy, since the parameter is const. The next line's subscript adds a "Setup" entry where the
  // row has none, as for F5ThenPowerSaving, whose single expected change is then `kOpenBriskMode`
  // going from 1 to 0.
  CHANGED_BYTES stored = GetParam().stored;
  stored["Setup"][SetupByte::kOpenBriskMode] = 0;
  EXPECT_EQ(ChangedBytes(machine, before), stored);
}

constexpr uint8_t kPowerSavingMode = 0, kNormalMode = 1, kOptimalMode = 2;
// From stored Power Saving to Normal two bytes change: the power saving setting from 1 to 0, and
// the mode from 0 to 1.
const CHANGED_BYTES kNormalStored = {
    {"OcSettings", {{OverclockingByte::kPowerSaving, 0}}},
    {"Setup", {{SetupByte::kPerformanceMode, kNormalMode}}},
};

// F5ThenPowerSaving expects no change of its own, because one step left of Normal is the mode
// already stored. Three steps go full circle, so that row expects the same as no step at all.
INSTANTIATE_TEST_SUITE_P(
    All, BriskDefaults,
    testing::Values(
        BRISK_DEFAULTS{"F5InAdvancedMode", &BriskDefaults::F5InAdvancedMode, 0, "Normal",
                       kNormalStored},
        BRISK_DEFAULTS{"DefaultButton", &BriskDefaults::DefaultButton, 0, "Normal", kNormalStored},
        BRISK_DEFAULTS{"ThroughTheSetupProtocol", &BriskDefaults::ThroughTheSetupProtocol, 0,
                       "Normal", kNormalStored},
        BRISK_DEFAULTS{
            "F5ThenPowerSaving", &BriskDefaults::F5InAdvancedMode, 1, "Power Saving", {}},
        BRISK_DEFAULTS{
            "DefaultButtonThenOptimal",
            &BriskDefaults::DefaultButton,
            2,
            "Zelt Optimal",
            {{"OcSettings",
              {{OverclockingByte::kPerformanceBoost, 1}, {OverclockingByte::kPowerSaving, 0}}},
             {"Setup", {{SetupByte::kPerformanceMode, kOptimalMode}}}}},
        BRISK_DEFAULTS{"DefaultButtonThenRoundToNormal", &BriskDefaults::DefaultButton, 3, "Normal",
                       kNormalStored}),
    [](const auto& info) { return std::string(info.param.name); });

// The performance mode and its settings, as setup is editing them.
std::vector<uint8_t> EditedModeBytes() {
  const ByteSpan overclocking =
      FindSetupVariable(VARSTORE_OCMR_SETTINGS_NAME, OCMR_SETTINGS_VARSTORE_GUID);
  // Copies the bytes, since the span looks into the variable that setup is editing. A kept span
  // would change along with it and compare equal to itself.
  std::vector<uint8_t> bytes(overclocking.begin(), overclocking.end());
  bytes.push_back(GetSetupByte(SetupByte::kPerformanceMode));
  return bytes;
}

// Round the modes and back: nothing is applied, and no reset is asked for.
TEST_F(PowerSavingStored, PickingTheModeThatIsSetChangesNothing) {
  Start();
  const std::vector<uint8_t> before = EditedModeBytes();
  for (const char* mode : {"Zelt Optimal", "Normal", "Power Saving"}) {
    ClickPreviousMode();
    EXPECT_TRUE(Shows(mode));
  }
  // Leaving is when a picked mode would be applied, so the checks have to come after this key.
  machine.Press(F7);
  EXPECT_FALSE(gResetRequired);
  EXPECT_EQ(EditedModeBytes(), before);
}

// An earlier firmware could store Power Saving beside Normal's settings. Brisk Mode does not claim
// a mode whose settings are not in place, and picking the mode mends the store.
TEST_F(BriskMode, AModeStoredWithoutItsSettingsIsMendedByPickingIt) {
  // What the board works out at each save is stored already.
  InEarlierBoot([this] {
    Start();
    SaveAndReset();
  });
  // The earlier boot left the power saving setting off, so changing the mode byte alone makes the
  // two disagree. The snapshot below is taken after this, which keeps the byte out of the expected
  // difference.
  SetSetupByte(SetupByte::kPerformanceMode, 0);
  Start();
  const std::vector<sim::Variable> before = machine.variables.All();
  EXPECT_TRUE(Shows("Customized"));
  ClickNextMode();
  EXPECT_TRUE(Shows("Power Saving"));
  SaveAndReset();
  EXPECT_EQ(ChangedBytes(machine, before),
            (CHANGED_BYTES{{"OcSettings", {{OverclockingByte::kPowerSaving, 1}}}}));
}

// Power Saving Mode switched off in Advanced Mode and saved there, where no mode is applied. At the
// next visit Brisk Mode says Customized, so that leaving it does not bring the setting back.
TEST_F(PowerSavingStored, ASettingSavedInAdvancedModeOutlivesAVisitToBriskMode) {
  // The earlier boot leaves mode 0 stored beside a power saving setting that is off.
  InEarlierBoot([this] {
    Start();
    machine.Press(F7);
    OpenForm("Tuning");
    Activate("Power Saving Mode");
    ConfirmExitItem("Save Changes");
  });
  Start();
  const std::vector<sim::Variable> before = machine.variables.All();
  EXPECT_TRUE(Shows("Customized"));
  // Leaves Brisk Mode once and returns. Had it still held Power Saving, leaving would have
  // switched the setting on again and asked for a reset.
  machine.Press({F7, F7});
  EXPECT_FALSE(gResetRequired);
  SaveAndReset();
  // The mode byte goes from 0 to 3, and `OcSettings` is absent from the difference, so the setting
  // is still off.
  EXPECT_EQ(ChangedBytes(machine, before),
            (CHANGED_BYTES{{"Setup", {{SetupByte::kPerformanceMode, 3}}}}));
}

struct BRISK_RELOAD;

// The store holds Power Saving. Each way of bringing values back after Normal was picked, applied
// or loaded as a default must leave Brisk Mode on the mode that the values brought back stand for.
class BriskReloads : public UserProfileSteps<PowerSavingStored>,
                     public testing::WithParamInterface<BRISK_RELOAD> {
 public:
  // Like the other step methods, ends in Advanced Mode: the test presses F7 once and then requires
  // Brisk Mode.
  void NormalThenDiscardChanges() {
    PickNormalInAdvancedMode();
    ConfirmExitItem("Discard Changes");
  }
  void NormalThenPreviousValues() {
    PickNormalInAdvancedMode();
    Confirm(F2);
  }
  void DefaultsThenDiscardChanges() {
    machine.Press(F7);
    Confirm(F5);
    ConfirmExitItem("Discard Changes");
  }
  void DefaultsThenPreviousValues() {
    machine.Press(F7);
    Confirm(F5);
    Confirm(F2);
  }
  // Differs from the defaults loaded by F5 in that Brisk Mode itself is open when they load, and
  // the F7 that leaves it comes between loading and discarding.
  void BriskDefaultsThenDiscardChanges() {
    Click("Default(F5)");
    Click("Ok");
    machine.Press(F7);
    ConfirmExitItem("Discard Changes");
  }
  // The user defaults are taken while Power Saving is set, and Normal is then saved over it. The
  // restore therefore has to replace the stored values as well as the edited ones.
  void UserDefaultsAfterNormalWasSaved() {
    machine.Press(F7);
    ConfirmExitItem("Save as User Defaults");
    // Back to Brisk Mode, where `PickNormalInAdvancedMode` has to start, since it clicks an arrow
    // there.
    machine.Press(F7);
    PickNormalInAdvancedMode();
    ConfirmExitItem("Save Changes");
    EXPECT_EQ(Stored(u"Setup").at(SetupByte::kPerformanceMode), 1);
    ConfirmExitItem("Restore User Defaults");
  }
  // The profile is written while Power Saving is set. Normal is then applied but not saved, and
  // loading the file must bring the mode back along with its setting.
  void ProfileAfterNormal() {
    machine.Press(F7);
    OpenForm("Tool", {kProfiles});
    SaveAs(u"saving");
    Dismiss("BIOS settings saved");
    Leave();
    machine.Press(F7);
    PickNormalInAdvancedMode();
    OpenForm("Tool", {kProfiles});
    Load("saving.CMO");
    Dismiss("BIOS settings loaded successfully!");
    Leave();
  }

 private:
  static constexpr char kProfiles[] = "Zelt User Profile";

  // Leaving Brisk Mode applies the mode.
  void PickNormalInAdvancedMode() {
    // One step right of Power Saving, which must be the mode shown when this is called.
    ClickNextMode();
    EXPECT_TRUE(Shows("Normal"));
    machine.Press(F7);
  }
};

// Rows that leave out `alsoStored` get an empty list, meaning that no further setting may differ
// from the snapshot.
struct BRISK_RELOAD {
  const char* name;
  void (BriskReloads::*steps)();
  // Beyond Setup and OcSettings as they were, which the steps leave stored.
  std::vector<std::string> alsoStored;
};

void PrintTo(const BRISK_RELOAD& reload, std::ostream* out) { *out << reload.name; }

TEST_P(BriskReloads, ShowAndStoreTheModeOfTheValuesBroughtBack) {
  const std::vector<sim::Variable> before = StartAndSave();
  (this->*GetParam().steps)();
  machine.Press(F7);
  ASSERT_EQ(gCurrentPageNode, gBriskModeRoot);
  EXPECT_TRUE(Shows("Power Saving"));
  SaveAndReset();
  EXPECT_EQ(Stored(u"Setup").at(SetupByte::kPerformanceMode), 0);
  EXPECT_EQ(ChangedSettings(machine, before), GetParam().alsoStored);
}

INSTANTIATE_TEST_SUITE_P(
    All, BriskReloads,
    testing::Values(
        BRISK_RELOAD{"NormalThenDiscardChanges", &BriskReloads::NormalThenDiscardChanges},
        BRISK_RELOAD{"NormalThenPreviousValues", &BriskReloads::NormalThenPreviousValues},
        BRISK_RELOAD{"DefaultsThenDiscardChanges", &BriskReloads::DefaultsThenDiscardChanges},
        BRISK_RELOAD{"DefaultsThenPreviousValues", &BriskReloads::DefaultsThenPreviousValues},
        BRISK_RELOAD{"BriskDefaultsThenDiscardChanges",
                     &BriskReloads::BriskDefaultsThenDiscardChanges},
        BRISK_RELOAD{"UserDefaultsAfterNormalWasSaved",
                     &BriskReloads::UserDefaultsAfterNormalWasSaved,
                     {"UserDefaults"}},
        BRISK_RELOAD{"ProfileAfterNormal", &BriskReloads::ProfileAfterNormal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BriskMode, TheFaqCardFollowsThePointer) {
  Start();
  // The card is a page of its own, put at the end of the page list. The count taken here shows
  // that it is removed again when the pointer moves away.
  const size_t pages = GetAllPages().size();
  const VIEW_POINT button = Locate("Search on FAQ");
  machine.MovePointer(button.x, button.y);
  Photograph();
  EXPECT_THAT(ShownTexts(GetAllPages().back()),
              testing::ElementsAre(testing::HasSubstr("FAQ page")));
  machine.MovePointer(300, 740);
  EXPECT_EQ(GetAllPages().size(), pages);
}

TEST_F(BriskMode, WorksOnALowScreen) {
  // Must precede `Start`, so that setup lays out its pages for this mode.
  machine.display.OfferModes({{1024, 600}});
  Start();
  DragOnto("Last", "First");
  Photograph();
  EXPECT_LT(Locate("Last").y, Locate("First").y);
  EXPECT_TRUE(Shows("Memory: "));
  EXPECT_TRUE(Shows("M.2"));

  // The manual curve must come back from the smaller chart as it went in.
  const ByteView fans = FindSetupVariable(u"VixFan", UVO_SETUP_VARIABLE_GUID);
  // Copies ten bytes, offsets 5 to 14, before the chart opens. `fans` is a view of the edited
  // variable, so reading it again afterwards shows what the chart wrote back.
  const sim::Bytes points(fans.begin() + 5, fans.begin() + 15);
  Click("VixFan Control");
  Click("Manual");
  Photograph("fans");
  EXPECT_TRUE(SameBytes(fans.subspan(5, 10), points));
}

using BootMenuPopup = BriskTest;

TEST_F(BootMenuPopup, BootsTheRowAmongTheEnabledEntries) {
  AddOption(1, "Off", 0);
  AddOption(2, "One");
  AddOption(3, "AlsoOff", 0);
  AddOption(4, "Two");
  Start();
  // F8 does nothing here. It opens the menu once the board's variable below holds {0, 1}.
  machine.Press(F8);
  EXPECT_EQ(gCurrentPageNode, gBriskModeRoot);

  machine.variables.Set(kBoardItemControlVariable, ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID, {0, 1});
  machine.Press(F8);
  Photograph();
  EXPECT_EQ(ShownTexts(), (Texts{"Boot Menu", "One", "Two", "Cancel"}));
  machine.Press(Esc);
  Click("Boot Menu(F8)");
  // Moves from One to Two, row 1 of the popup. In `BootOrder` index 1 is One, as the inactive
  // options count there, so a row used directly as an index would start the wrong option.
  machine.Press({Down, Enter});
  Wait();
  // The option's entry point returns a load error, so control comes back and setup must show Brisk
  // Mode again.
  EXPECT_EQ(machine.images.LaunchedNames().back(), "Two");
  EXPECT_EQ(gCurrentPageNode, gBriskModeRoot);
}

// Names of one, two and three lines: ten rows of them are far taller than the box, and the thumb
// shows beside them.
TEST_F(BootMenuPopup, RowsOfLongNamesScrollWithinTheBox) {
  constexpr int kListHeight = 300;
  constexpr int kBandBottom = 229 + 410;
  const std::string kWords = " on the second SATA port, a drive with a name that goes on and on";
  for (uint16_t number = 1; number <= 24; ++number) {
    std::string name = (number < 10 ? "Drive 0" : "Drive ") + std::to_string(number);
    // The remainder sets the length: Drive 03 gets no extra part, Drive 01 one and Drive 02 two,
    // so neighbouring rows differ in height.
    for (int part = 0; part < number % 3; ++part) name += kWords;
    AddOption(number, name);
  }
  machine.variables.Set(kBoardItemControlVariable, ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID, {0, 1});
  Start();
  machine.Press(F8);
  Wait();
  const GUI_NODE* node =
      FindNodeIf(gCurrentPageNode, [](const GUI_NODE& n) { return n.kind == WidgetKind::ListBox; });
  ASSERT_TRUE(node);
  auto* list = node->WidgetAs<CListBox>();
  const SkIRect box = list->GetView()->GetBounds();
  const SkIRect cancel =
      FindNodeIf(gCurrentPageNode,
                 [](const GUI_NODE& n) { return n.kind == WidgetKind::PushButton; })
          ->View()
          ->GetBounds();
  EXPECT_EQ(box.height(), kListHeight);
  EXPECT_LT(box.bottom, cancel.top);

  // Each pair is a key and the row it must lead to from the row before. Page Down goes from 8 to
  // 18 but Page Up from 22 to 7, so a page is not a fixed number of rows. End reaches 23, the last
  // of 24.
  const std::pair<sim::Key, size_t> kSteps[] = {
      {Down, 1}, {Down, 2},      {Down, 3}, {Down, 4}, {Down, 5},   {Down, 6}, {Down, 7},
      {Down, 8}, {PageDown, 18}, {End, 23}, {Up, 22},  {PageUp, 7}, {Home, 0}};
  for (const auto& [key, row] : kSteps) {
    machine.Press(key);
    // The list has to come to rest before its bounds and pixels are read.
    Wait();
    ASSERT_EQ(list->GetCurrentIndex(), row);
    EXPECT_TRUE(box.contains(list->GetRow(row)->GetView()->GetBounds())) << row;
    // Nothing of the list lies on the band beneath its box, beside the button.
    size_t strays = 0;
    // Counts the pixels below the box, as far as the button's left edge, that are not the plain
    // band colour. The mask drops the colour's top byte, which the pixels read back do not carry.
    for (int y = box.top + kListHeight; y < kBandBottom; ++y) {
      for (int x = box.left; x < cancel.left; ++x)
        strays += machine.display.PixelAt(x, y) != (theme::kPopupBand & 0xFFFFFF);
    }
    EXPECT_EQ(strays, 0u) << "after the step to row " << row;
    // Nor does any text of the rows lie under the thumb, or just before it.
    const SkIRect viewport = list->GetContent()->GetParent()->GetBounds();
    size_t covered = 0;
    for (int y = viewport.top; y < viewport.bottom; ++y) {
      // Sampled afresh for each line, near the left edge, because the background can differ
      // between rows. Near the right edge a pixel may then be this colour or the white of the
      // thumb.
      const uint32_t background = machine.display.PixelAt(viewport.left + 2, y);
      for (int x = viewport.right - CScrollBar::kThumbInset - 2; x < viewport.right; ++x) {
        const uint32_t pixel = machine.display.PixelAt(x, y);
        covered += pixel != background && pixel != (kColorWhite & 0xFFFFFF);
      }
    }
    EXPECT_EQ(covered, 0u) << "after the step to row " << row;
  }
  Photograph("end");
}

// The plain fixture adds no boot options, so the menu has no rows to offer.
TEST_F(BootMenuPopup, SaysSoWhenThereIsNothingToBoot) {
  Start();
  Click("Boot Menu(F8)");
  EXPECT_TRUE(Shows("cannot find any bootable devices"));
}

class DateTimePopup : public BriskTest {
 protected:
  // The order must be that of the edit boxes in the popup's tree, because `Box` uses the value as
  // a position.
  enum Field { Month, Day, Year, Hour, Minute, Second };

  void SetUp() override {
    // The clock is set before setup starts. January of a leap year lets the tests enter day 31 and
    // then see it cut to 29.
    machine.rtc.Set({.Year = 2024, .Month = 1, .Day = 15, .Hour = 10});
    Start();
    Open();
  }

  void Open() { machine.Click(60, 60); }

  static GUI_NODE* Box(Field field) {
    int left = field;
    return FindNodeIf(gCurrentPageNode, [&left](const GUI_NODE& node) {
      // Counts down on edit boxes alone, as `&&` skips the decrement for other nodes. For Year,
      // `left` is 2 at the month, 1 at the day and 0 at the year, which matches.
      return node.kind == WidgetKind::EditBox && left-- == 0;
    });
  }
  static int Shown(Field field) { return std::stoi(ShownTexts(Box(field)).at(0)); }

  void Enter(Field field, std::u16string_view text) {
    Click(Box(field));
    machine.Type(text);
    // Needs the full name, since inside the class `Enter` means this method.
    machine.Press(sim::key::Enter);
  }
};

TEST_F(DateTimePopup, TicksUntilEditedAndCancelKeepsTheClock) {
  Photograph();
  const int before = Shown(Second);
  machine.RunFor(3s);
  EXPECT_GT(Shown(Second), before);

  // The first edit stops the ticking, so the seconds no longer move while the fields are being
  // changed.
  Enter(Minute, u"45");
  const int frozen = Shown(Second);
  machine.RunFor(3s);
  EXPECT_EQ(Shown(Second), frozen);
  Click("Cancel");
  // The clock still says minute 0, as set at 10:00, so the 45 stayed in the popup. Opening it
  // again reads the clock afresh.
  EXPECT_EQ(machine.rtc.Now().Minute, 0);
  Open();
  EXPECT_EQ(Shown(Minute), 0);
}

// The day follows the month and year. Day 31 becomes 29 in February 2024, the year 2500 is held to
// 2097, and as that is no leap year the day drops to 28.
TEST_F(DateTimePopup, KeepsTheDateValidAndSavesIt) {
  Enter(Day, u"31");
  Enter(Month, u"2");
  EXPECT_EQ(Shown(Day), 29);
  Enter(Year, u"2500");
  EXPECT_EQ(Shown(Year), 2097);
  EXPECT_EQ(Shown(Day), 28);
  MoveFocusTo("Save");
  machine.Press(sim::key::Enter);
  const EFI_TIME now = machine.rtc.Now();
  EXPECT_EQ(std::tuple(now.Year, now.Month, now.Day), std::tuple(2097, 2, 28));
  EXPECT_EQ(gCurrentPageNode, gBriskModeRoot);
}

}  // namespace
