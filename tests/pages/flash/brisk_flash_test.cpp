#include "engine/base/text.h"
#include "gui/controls/list_box.h"
#include "pages/extension/edited_variables.h"
#include "pages/flash/flash_page.h"
#include "pages/model/node_widgets.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_state.h"
#include "platform/protocols/setup_variables.h"
#include "tests/pages/flash/flash_test.h"

namespace {

using namespace std::chrono_literals;
using namespace update_file;
namespace key = sim::key;

class BriskFlashTest : public FlashTest {
 protected:
  // A USB port that no device of the fixture takes.
  static constexpr uint8_t kFreePort = 20;

  BriskFlashTest() { SetSwitches({}); }

  // Moves through the file list, which must have the focus, and presses Enter on the entry.
  void Open(std::string_view name) {
    const auto* list = GetFocusedNode()->WidgetAs<CListBox>();
    ASSERT_TRUE(list && list->GetData<OPTION_LIST>()) << "no list has the focus";
    const std::vector<std::u16string> lines = list->GetData<OPTION_LIST>()->entries;
    const auto line = std::ranges::find_if(
        lines, [name](const auto& text) { return sim::ToUtf8(text).ends_with(name); });
    ASSERT_NE(line, lines.end()) << name;
    const auto steps = line - lines.begin() - static_cast<int>(list->GetCurrentIndex());
    machine.Press(steps < 0 ? key::Up : key::Down, std::abs(steps));
    machine.Press(key::Enter);
  }

  void Read(std::string_view name) {
    Open(name);
    Answer("Do you want to read this file?", "Yes");
  }

  void OpenFirstDrive() {
    OpenBriskFlash();
    machine.Press(key::Enter);
  }

  void SetAdministratorPassword() {
    SETUP_STATE state{};
    CopyBytes(state.adminPassword, BytesOf(u"ADMIN"));
    machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, sim::Pack(state),
                          kStoredVariable);
  }

  bool WaitFor(std::string_view text) {
    return machine.RunUntil([text] { return bool(Shows(text)); });
  }

  static std::vector<std::string> DriveNames() {
    const auto* list = GetFlashPage().Browser().GetRow(BrowserRow::Drives)->WidgetAs<CListBox>();
    std::vector<std::string> names;
    for (const std::u16string& name : list->GetData<OPTION_LIST>()->entries) {
      names.push_back(sim::ToUtf8(name));
    }
    return names;
  }
};

TEST_F(BriskFlashTest, BrowsesToAFileWritesItDeafToTheUserAndResetsAfterFiveSeconds) {
  usb.AddFile(u"a\\b\\new.cap", Capsule(image));
  usb.AddFile(u"a\\notes.txt", {1});
  OpenFirstDrive();
  EXPECT_TRUE(Shows("Version:  1814"));
  EXPECT_FALSE(Shows("Internet"));
  Open(" a");
  Open(" b");
  Open("..");
  EXPECT_TRUE(Shows("File Path: fs0:\\a\\"));
  EXPECT_FALSE(Shows("notes.txt"));
  Open(" b");
  SaveScreenshot("folder");
  const VIEW_POINT exit = Locate("Exit");
  Read("new.cap");
  SaveScreenshot("question");
  Answer("Ver. 2001", "Yes");

  ASSERT_TRUE(machine.RunUntil([this] { return writes == 2; }));
  SaveScreenshot("writing");
  EXPECT_TRUE(Shows("File Path: fs0:\\a\\b\\new.cap"));
  machine.keyboard.Queue(key::Esc);
  machine.Click(exit.x, exit.y);
  ASSERT_TRUE(WaitFor("Update successfully! System will be reset!"));
  EXPECT_TRUE(IsFlashed());
  machine.RunFor(4500ms);
  EXPECT_EQ(machine.State(), sim::RunState::Running);
  machine.RunFor(1s);
  EXPECT_THAT(machine.processor.Resets(), testing::ElementsAre(EfiResetCold));
}

TEST_F(BriskFlashTest, BadFilesWriteNothingAndAFailedWriteCanBeTriedAgain) {
  const Bytes good = Capsule(image);
  Bytes damaged = good;
  damaged[10000] ^= 1;
  const std::tuple<const char16_t*, Bytes, const char*> cases[] = {
      {u"empty.CAP", {}, "Reading failed!"},
      {u"random.CAP", Bytes(9000, 0x5A), "Selected file is not a UEFI BIOS!"},
      {u"cut.CAP", Bytes(good.begin(), good.end() - 1), "not a UEFI BIOS!"},
      {u"bare.CAP", Bytes(image.begin(), image.end() - 4096), "not a UEFI BIOS!"},
      {u"unsigned.CAP", Capsule(FirmwareImage(Bytes(64, 1))), "not a UEFI BIOS!"},
      {u"other.CAP", Capsule(FirmwareImage(driver, "OTHER")),
       "Selected file is not a proper BIOS!"},
      {u"damaged.CAP", damaged, "not a proper BIOS!"},
      {u"long.CAP", Overstated(image, 1 << 20), "not a proper BIOS!"},
      {u"longer.CAP", Capsule(Overstated(image, 4096)), "not a proper BIOS!"},
  };
  for (const auto& [name, contents, message] : cases) usb.AddFile(name, contents);
  usb.AddFile(u"good.CAP", good);
  OpenFirstDrive();
  for (const auto& [name, contents, message] : cases) {
    Read(sim::ToUtf8(name));
    Answer(message, "Ok");
  }
  Read("good.CAP");
  Answer("Do you really want to update BIOS?", "No");
  EXPECT_EQ(writes, 0u);
  EXPECT_EQ(usb.OpenFiles(), 0u);

  failingWrite = 3;
  Read("good.CAP");
  Answer("Do you really want to update BIOS?", "Yes");
  ASSERT_TRUE(WaitFor("BIOS update failed!"));
  Answer("The block at 0x20000 could not be written", "Ok");
  EXPECT_TRUE(Shows("[ESC] Exit"));
  Read("good.CAP");
  Answer("Do you really want to update BIOS?", "Yes");
  Answer("Update successfully!", "Ok");
  EXPECT_EQ(machine.State(), sim::RunState::Reset);
  EXPECT_TRUE(IsFlashed());
}

// Pulled while its file is asked about, while the file is only highlighted, and before its drive
// is chosen again: each time the user is told, and the stick leaves the list.
TEST_F(BriskFlashTest, AStickPulledMidWayIsSaidAndLeavesTheDriveList) {
  usb.AddFile(u"kept.CAP", Capsule(image));
  std::vector<sim::Drive*> sticks;
  for (int i = 0; i < 3; ++i) {
    sticks.push_back(&machine.AddUsbDrive());
    sticks.back()->AddFile(u"new.CAP", Capsule(image));
  }
  OpenBriskFlash();
  ASSERT_EQ(DriveNames().size(), 4u);

  machine.Press({key::Down, key::Enter});
  Open("new.CAP");
  sticks[0]->Unplug();
  Answer("Do you want to read this file?", "Yes");
  Answer("Reading failed!", "Ok");
  EXPECT_EQ(DriveNames().size(), 3u);

  machine.Press({key::Down, key::Enter});
  sticks[1]->Unplug();
  Read("new.CAP");
  Answer("Reading failed!", "Ok");
  EXPECT_EQ(DriveNames().size(), 2u);

  sticks[2]->Unplug();
  machine.Press({key::Down, key::Enter});
  Answer("Reading failed!", "Ok");
  EXPECT_THAT(DriveNames(), testing::ElementsAre(testing::StartsWith("fs0:\\")));
  EXPECT_TRUE(Shows("kept.CAP"));
  EXPECT_EQ(writes, 0u);
}

// A search for the volumes that fails says nothing of them: the drives stay listed, when it fails
// on the way in and when a drive could not be read.
TEST_F(BriskFlashTest, ARefusedVolumeSearchLeavesTheDrivesListed) {
  sim::Drive& stick = machine.AddUsbDrive();
  stick.AddFile(u"new.CAP", Capsule(image));
  StartSetup();
  machine.handles.RefuseSearch(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  OpenForm("Tool", {"Zelt Brisk Flash"});
  ASSERT_EQ(DriveNames().size(), 2u);

  stick.mediaStatus = EFI_DEVICE_ERROR;
  machine.handles.RefuseSearch(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  machine.Press({key::Down, key::Enter});
  Answer("Reading failed!", "Ok");
  EXPECT_EQ(DriveNames().size(), 2u);
  SaveScreenshot("kept");

  stick.mediaStatus = EFI_SUCCESS;
  machine.Press(key::Enter);
  EXPECT_TRUE(WaitFor("File Path: fs1:\\"));
  Read("new.CAP");
  Answer("Do you really want to update BIOS?", "No");
}

// Pulled and plugged back in, a stick is on new handles: it is read from there, while the drive
// list shows and while its file is asked about, and the user is told of no failure.
TEST_F(BriskFlashTest, AStickPluggedBackInIsReadFromItsNewVolume) {
  sim::Drive& stick = machine.AddUsbDrive();
  stick.AddFile(u"a\\new.CAP", Capsule(image));
  machine.AddUsbDrive();
  OpenBriskFlash();
  ASSERT_EQ(DriveNames().size(), 3u);

  const EFI_HANDLE before = stick.VolumeHandle();
  stick.Unplug();
  stick.Plug();
  ASSERT_NE(stick.VolumeHandle(), before);
  machine.Press({key::Down, key::Enter});
  ASSERT_TRUE(WaitFor("File Path: fs1:\\"));
  EXPECT_FALSE(Shows("Reading failed!"));
  Open(" a");
  ASSERT_TRUE(WaitFor("File Path: fs1:\\a\\"));

  Open("new.CAP");
  stick.Unplug();
  stick.Plug();
  Answer("Do you want to read this file?", "Yes");
  Answer("Do you really want to update BIOS?", "No");
  EXPECT_EQ(DriveNames().size(), 3u);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

// The host may put a stick that is plugged back in on another port, and so on another device
// path: the first Enter on it opens it, a file of it that cannot be read leaves the user in its
// folder, and its files are read wherever it goes next.
TEST_F(BriskFlashTest, AStickPluggedBackInAtAnotherPortOpensAtTheFirstEnter) {
  sim::Drive& stick = machine.AddUsbDrive();
  stick.AddFile(u"a\\empty.CAP", {});
  stick.AddFile(u"a\\new.CAP", Capsule(image));
  OpenBriskFlash();

  stick.Unplug();
  stick.Plug(kFreePort);
  machine.Press({key::Down, key::Enter});
  ASSERT_TRUE(WaitFor("File Path: fs1:\\"));
  EXPECT_FALSE(Shows("Reading failed!"));
  Open(" a");
  Read("empty.CAP");
  Answer("Reading failed!", "Ok");
  ASSERT_TRUE(WaitFor("File Path: fs1:\\a\\"));
  EXPECT_EQ(DriveNames().size(), 2u);

  Open("new.CAP");
  stick.Unplug();
  stick.Plug(kFreePort + 1);
  Answer("Do you want to read this file?", "Yes");
  Answer("Do you really want to update BIOS?", "No");
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

// A copy of a stick, with the same disk signature, is not read in place of the pulled original,
// whether it was plugged in all along or the list is read again.
TEST_F(BriskFlashTest, ACopyOfAPulledStickIsNotReadInItsPlace) {
  // Their signature comes from the port that they are made for.
  sim::Drive& stick = machine.AddDrive({sim::Bus::Usb, kFreePort});
  stick.Unplug();
  stick.Plug(kFreePort + 1);
  stick.AddFile(u"new.CAP", Capsule(image));
  sim::Drive& copy = machine.AddDrive({sim::Bus::Usb, kFreePort});
  copy.AddFile(u"copy.CAP", Capsule(image));
  OpenBriskFlash();
  ASSERT_EQ(DriveNames().size(), 3u);

  stick.Unplug();
  machine.Press({key::Down, key::Enter});
  Answer("Reading failed!", "Ok");
  EXPECT_EQ(DriveNames().size(), 2u);
  EXPECT_FALSE(Shows("copy.CAP"));
}

TEST_F(BriskFlashTest, AnyEntryOfALongFolderCanBeChosenAndATpmBringsTheNotice) {
  for (int i = 0; i < 260; ++i) usb.AddDirectory(u"d" + AsciiToWide(std::to_string(i)));
  usb.AddFile(u"d259\\new.CAP", Capsule(image));
  OpenFirstDrive();
  machine.Press({key::End, key::Enter});
  EXPECT_TRUE(Shows("File Path: fs0:\\d259\\"));

  Bytes setup = machine.variables.Get(kSetupVariableName, UVO_SETUP_VARIABLE_GUID);
  setup[SetupByte::kTpmPresent] = 1;
  machine.variables.Set(kSetupVariableName, UVO_SETUP_VARIABLE_GUID, setup);
  GetEditedSetup()[SetupByte::kTpmAbsent] = 0;
  Open("new.CAP");
  Answer("Please back up your Bitlocker recovery key", "No");

  machine.Press(key::Esc);
  Answer("Do you want to leave Brisk Flash 3?", "No");
  machine.Press(key::F10);
  MoveFocusTo("Exit", key::Tab);
  machine.Press(key::Enter);
  Answer("Do you want to leave Brisk Flash 3?", "Yes");
  EXPECT_EQ(Focused(), "Zelt Brisk Flash");
}

TEST_F(BriskFlashTest, ACapsuleFromAnEarlierBootIsWrittenOnceTheAdministratorIsThere) {
  SetAdministratorPassword();
  usb.AddFile(u"UPDATE.CAP", Capsule(image));
  machine.PowerOn("flash-update");
  machine.RunFor(3s);
  EXPECT_EQ(writes, 0u);
  machine.Type(u"admin");
  machine.Press(key::Enter);
  ASSERT_TRUE(WaitFor("Update successfully!"));
  EXPECT_TRUE(IsFlashed());
}

TEST_F(BriskFlashTest, ABadCapsuleLeavesThePageOpenAndLeavingGoesOnToBoot) {
  usb.AddFile(u"UPDATE.CAP", Capsule(FirmwareImage(driver, "OTHER")));
  usb.AddFile(u"EFI\\BOOT\\BOOTX64.EFI", machine.images.RegisterApplication("loader"));
  machine.PowerOn("flash-update");
  Answer("Update failed!", "Ok");
  machine.Press(key::Esc);
  Answer("Do you want to leave Brisk Flash 3?", "Yes");
  EXPECT_THAT(machine.images.LaunchedNames(), testing::Contains("loader"));
  EXPECT_EQ(writes, 0u);
}

// Choosing a method sets the button's look again while the pointer and the focus are on it.
TEST_F(BriskFlashTest, OnlyTheFocusedMethodLooksHighlightedOnceThePointerHasGone) {
  SetSwitches({.offerInternetUpdate = 1});
  OpenBriskFlash();
  const VIEW_POINT storage = Locate("via Storage Devices(s)");
  const VIEW_POINT internet = Locate("via Internet");
  // Beside the title, on the button's background.
  const auto backgroundOf = [this](VIEW_POINT title) {
    return machine.display.Capture().At(title.x - 100, title.y);
  };
  // The first method has the focus.
  const uint32_t focused = backgroundOf(storage);
  const uint32_t resting = backgroundOf(internet);
  ASSERT_NE(focused, resting);

  Click("via Internet");
  machine.MovePointer(5, 5);
  machine.Press(key::Left);
  EXPECT_EQ(backgroundOf(storage), focused);
  EXPECT_EQ(backgroundOf(internet), resting);
}

TEST_F(BriskFlashTest, RecoveryOffersOnlyTheDrivesAndEndsInAReset) {
  SetSwitches({.offerInternetUpdate = 1});
  usb.AddFile(u"new.CAP", Capsule(image));
  machine.PowerOn("recovery");
  ASSERT_TRUE(WaitFor("new.CAP"));
  machine.Press(key::Enter);
  Read("new.CAP");
  Answer("Ver. 2001", "No");
  machine.Press(key::Esc);
  Answer("Do you want to leave Brisk Flash 3?", "Yes");
  EXPECT_EQ(machine.State(), sim::RunState::Reset);
}

TEST_F(BriskFlashTest, TheRequestOfAnEarlierBootWaitsForThePasswordAndHoldsOnce) {
  SetAdministratorPassword();
  machine.variables.Set(u"EnterBriskUpdate", ZELT_BRISK_UPDATE_VARIABLE_GUID, {1}, kStoredVariable);
  machine.PowerOn();
  machine.RunFor(3s);
  EXPECT_FALSE(Shows("Zelt Brisk Flash 3 Utility"));
  machine.Type(u"admin");
  machine.Press(key::Enter);
  EXPECT_TRUE(WaitFor("Zelt Brisk Flash 3 Utility"));
  EXPECT_EQ(machine.variables.Get(u"EnterBriskUpdate", ZELT_BRISK_UPDATE_VARIABLE_GUID), Bytes{0});
}

}  // namespace
