// Rows that are made at run time, and submenus that are commands.
#include "engine/base/languages.h"
#include "engine/boot_options/boot_options.h"
#include "engine/values/question_value.h"
#include "platform/uefi/driver_health.h"
#include "tests/pages/boot_options.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class SpecialControls : public SetupTest {
 protected:
  // The options go in before setup starts, and the Boot tab is left open for the row readers.
  void StartWithOptions() {
    AddThreeBootOptions(machine);
    StartSetup(kKeepBootOptions);
    OpenForm("Boot");
  }

  // The heading must be among the rows, since the result starts one past the place where it is
  // found.
  Texts RowsAfter(std::string_view heading) {
    const Texts rows = RowPrompts();
    return {std::ranges::find(rows, heading) + 1, rows.end()};
  }
};

TEST_F(SpecialControls, EachBootOptionHasAPlaceInTheOrderAndChoosingOneMovesTheOthers) {
  StartWithOptions();
  const auto order = [] {
    return Texts{RowValue("Boot Option #1"), RowValue("Boot Option #2"),
                 RowValue("Boot Option #3")};
  };
  EXPECT_THAT(order(), ElementsAre("Gamma", "Beta", "Disabled"));
  // Alpha is in neither list while its place is Disabled, and the override rows do not follow the
  // order of the places above.
  EXPECT_THAT(RowsAfter("Boot Override"), ElementsAre("Beta", "Gamma"));

  // Gamma already holds place 1, so giving it place 2 moves Beta up: Gamma, Beta becomes Beta,
  // Gamma.
  Choose("Boot Option #2", "Gamma");
  EXPECT_THAT(order(), ElementsAre("Beta", "Gamma", "Disabled"));
  Choose("Boot Option #3", "Alpha");

  // Coming back builds the rows anew, with the focus where it was.
  OpenForm("Exit", {"Save Changes"});
  Click("Ok");
  OpenForm("Boot");
  EXPECT_THAT(order(), ElementsAre("Beta", "Gamma", "Alpha"));
  EXPECT_EQ(Focused(), "Boot Option #3");
  // The store holds option numbers: Beta is 2, Gamma 3 and Alpha 1.
  EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(2, 3, 1));
}

TEST_F(SpecialControls, AnOverrideBootsItsDeviceUnlessAResetIsDue) {
  StartWithOptions();
  // Gamma takes the focus before the picture is taken, so that the two captures do not differ
  // merely by the focus.
  SelectRow("Gamma");
  Wait();
  const sim::Area page = {0, 150, 780, 450};
  const sim::Frame before = machine.display.Capture().Crop(page);
  machine.Press(Enter);
  Wait();
  // Setup itself counts as the first launched image.
  EXPECT_THAT(machine.images.LaunchedNames(), ElementsAre("ZeltSetup", "Gamma"));
  EXPECT_EQ(machine.display.Capture().Crop(page), before);
  EXPECT_EQ(Focused(), "Gamma");

  OpenForm("Advanced");
  // This edit is what makes a reset due, so the next override asks first.
  Choose("Trusted Platform Module", "Enabled");
  OpenForm("Boot", {"Beta"});
  EXPECT_TRUE(Shows("Save configuration and reset?"));
  // Still setup and Gamma: Beta was not launched.
  EXPECT_EQ(machine.images.launches.size(), 2u);
}

TEST_F(SpecialControls, TheShellIsTheFirstOfItsPathsThatExists) {
  sim::Drive& drive = machine.AddUsbDrive();
  StartSetup();
  OpenForm("Exit", {"Launch EFI Shell"});
  EXPECT_TRUE(Shows("The Secure Boot is enabled"));
  machine.Press(Enter);

  // The file appears while setup is already running, so finding it shows that the paths are
  // searched anew when the row is activated.
  drive.AddFile(u"Shellx64.efi", machine.images.RegisterApplication("shell"));
  Activate("Launch EFI Shell");
  EXPECT_THAT(machine.images.LaunchedNames(), ElementsAre("ZeltSetup", "shell"));
  EXPECT_EQ(Focused(), "Launch EFI Shell");
}

TEST_F(SpecialControls, EachLegacyGroupOpensOnItsOwnDevices) {
  machine.AddSataDrive();
  machine.AddSataDrive();
  machine.AddUsbDrive();
  StartSetup("legacy-bios");
  // The number tells the devices apart where the row prompts, the same in both groups, cannot.
  const auto device = [](std::string_view row) { return GetQuestionNumber(*Row(row).control); };
  OpenForm("Boot", {"Hard Drive BBS Priorities"});
  EXPECT_THAT(RowPrompts(), ElementsAre("Boot Option #1", "Boot Option #2"));
  Activate("Boot Option #1");
  // Moves from device 1 to the next in the list, device 2. The second place then takes device 1,
  // so the two swap.
  machine.Press({Down, Enter});
  EXPECT_EQ(device("Boot Option #1"), 2u);
  EXPECT_EQ(device("Boot Option #2"), 1u);

  machine.Press(Esc);
  Activate("USB Device BBS Priorities");
  EXPECT_THAT(RowPrompts(), ElementsAre("Boot Option #1"));
  // Numbers run on across the groups: the SATA drives are 1 and 2, the USB drive 3.
  EXPECT_EQ(device("Boot Option #1"), 3u);
}

TEST_F(SpecialControls, DrivesAndAilingControllersAreListedAndOpen) {
  StartSetup("security-drive ailing-driver");
  Activate("Security");
  // The drive's row is the last one of the tab, so its name need not be known here.
  Activate(RowPrompts().back());
  EXPECT_THAT(RowPrompts(), Contains("Set User Password"));

  OpenForm("Advanced", {"Driver Health"});
  EXPECT_THAT(RowPrompts(), ElementsAre(HasSubstr("Zelt Mirror Driver")));
  Activate(RowPrompts().back());
  ASSERT_THAT(RowPrompts(), ElementsAre(HasSubstr("Mirror Volume")));
  Activate(RowPrompts().back());
  // Activating the controller runs the driver's repair, which shows only in the log.
  EXPECT_THAT(machine.hardware.debugLog, HasSubstr("ailing driver: repaired"));
}

// A second health driver, without controllers, whose page opens after a refused search.
TEST_F(SpecialControls, AHealthPageShowsOnlyItsOwnDriversControllers) {
  // Static, because the handles are given its address and it has to outlive the test body.
  static EFI_DRIVER_HEALTH_PROTOCOL healthy = {
      [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE,
         EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE**, EFI_HII_HANDLE*) {
        *status = EFI_DRIVER_HEALTH_STATUS::Healthy;
        // A null controller asks about the driver as a whole, which is healthy. A query for a
        // particular controller is refused, so this driver has none to list.
        return controller == nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
      },
      [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, EFI_STATUS (*)(size_t, size_t)) {
        return EFI_UNSUPPORTED;
      }};
  machine.handles.Install(&healthy);
  StartSetup("ailing-driver");
  OpenForm("Advanced", {"Driver Health"});
  const Texts drivers = RowPrompts();
  ASSERT_THAT(drivers, ElementsAre(HasSubstr("Driver At Handle"), HasSubstr("Zelt Mirror Driver")));
  // The other driver's page is opened first, so that its Mirror Volume row could be left over when
  // the next listing fails.
  Activate(drivers[1]);
  ASSERT_THAT(RowPrompts(), ElementsAre(HasSubstr("Mirror Volume")));
  machine.Press(Esc);
  Wait();

  // Refused only now, as the list of drivers itself had to be found first.
  machine.handles.RefuseSearch(EFI_DRIVER_HEALTH_PROTOCOL::kGuid);
  Activate(drivers[0]);
  SaveScreenshot();
  // Asserted, because the absence of Mirror Volume would prove nothing if the page had not opened.
  ASSERT_TRUE(Shows("Advanced\\Driver Health\\Controller Health"));
  EXPECT_FALSE(Shows("Mirror Volume"));
  EXPECT_THAT(machine.hardware.debugLog, HasSubstr("health driver 0 could not be listed"));
}

TEST_F(SpecialControls, ALanguageIsStoredAtOnceAndShown) {
  StartSetup();
  Activate("System Language");
  machine.Press({Down, Enter});
  // Read with no save in between, which is what shows that the choice is stored at once.
  const sim::Bytes stored = machine.variables.Get(u"PlatformLang", EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(reinterpret_cast<const char*>(stored.data()), GetDisplayLanguage());
  // Without this, the comparison above would also hold if the language had stayed English.
  EXPECT_NE(GetDisplayLanguage(), "en-US");
  EXPECT_TRUE(Shows("Langue du système"));
  EXPECT_TRUE(Shows("Quitter"));
}

}  // namespace
