#include "engine/base/hii_services.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_run.h"
#include "gui/view/screen_surface.h"
#include "pages/model/page_display.h"
#include "platform/protocols/post_flow.h"
#include "post/ports.h"
#include "post/services/post_services.h"
#include "tests/engine/form_driver.h"
#include "tests/pages/boot_options.h"
#include "tests/pages/setup_test.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

using namespace sim::key;
using testing::ElementsAre;
using testing::IsSupersetOf;

constexpr uint16_t kResetControlPort = 0xCF9;

class BootPopup : public SetupTest {
 protected:
  BootPopup() {
    AddThreeBootOptions(machine);
    machine.PowerOn(kKeepBootOptions);
    machine.Press(F8);
    machine.RunUntil([] { return gCurrentPageNode != nullptr; });
    Wait();
  }

  Texts Booted() const {
    const Texts names = machine.images.LaunchedNames();
    return {names.begin() + 1, names.end()};
  }
};

TEST_F(BootPopup, ARowBootsTheDeviceThatItNamesAndSetupOpensWhenNothingStays) {
  EXPECT_THAT(ShownTexts(),
              IsSupersetOf({"Please select boot device:", "Beta", "Gamma", "Enter Setup"}));
  EXPECT_FALSE(Shows("Alpha"));
  Click("Beta");
  Wait();
  EXPECT_THAT(Booted(), ElementsAre("Beta", "Gamma"));
  EXPECT_EQ(machine.display.Width(), 1024u);
  EXPECT_TRUE(Shows("System Date"));
}

TEST_F(BootPopup, EscapeBootsTheActiveOptionsInTheirOrder) {
  machine.Press(Esc);
  EXPECT_THAT(Booted(), ElementsAre("Gamma", "Beta"));
}

TEST_F(BootPopup, ItsLastRowEntersSetupAndBootsNothing) {
  machine.Press({Down, Down, Enter});
  Wait();
  EXPECT_THAT(Booted(), ElementsAre());
  EXPECT_TRUE(Shows("System Date"));
}

class GraphicalSetup : public SetupTest {
 protected:
  // Without POST, which would go on to boot.
  void Run() {
    machine.Start([this] { status = RunGraphicalSetup(); });
    Wait();
  }

  void Leave() {
    OpenForm("Exit", {"Discard Changes & Exit"});
    Click("Ok");
    ASSERT_TRUE(machine.Finish());
  }

  // What the driver and the simulated firmware hold, less the simulator's own records.
  size_t CountHeldBytes() {
    machine.display.updates = {};
    machine.hardware.accesses = {};
    machine.variables.writes = {};
    machine.display.updates.shrink_to_fit();
    machine.hardware.accesses.shrink_to_fit();
    return __sanitizer_get_current_allocated_bytes();
  }

  EFI_STATUS status = EFI_NOT_STARTED;
};

TEST_F(GraphicalSetup, LeavesNothingBehindHoweverOftenItRuns) {
  // The HII strings that each run adds.
  constexpr size_t kAllowance = 16 << 10;
  machine.StartBoard();
  const PostServicesProtocol textServices = gPostServices;
  size_t blocks[3];
  size_t bytes[3];
  for (int run = 0; run < 3; ++run) {
    Run();
    EXPECT_NE(gPostServices.ShowPostMenu, textServices.ShowPostMenu);
    OpenForm("Advanced", {"Lighting Controller"});
    EXPECT_EQ(RowValue("Brightness"), "6");
    TypeInto("Brightness", u"3");
    Leave();
    blocks[run] = machine.pool.LiveBlocks();
    bytes[run] = CountHeldBytes();
  }
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(blocks[2], blocks[1]);
  EXPECT_LT(bytes[2], bytes[1] + kAllowance);
  EXPECT_EQ(memcmp(&gPostServices, &textServices, sizeof(textServices)), 0);
  EXPECT_EQ(machine.display.PixelAt(500, 300), 0u);
}

TEST_F(GraphicalSetup, ResetsAsTheChipsetAsks) {
  machine.hardware.ports[kResetControlPort] = 0x08;
  machine.StartBoard();
  Run();
  OpenForm("Exit", {"Discard Changes & Reset"});
  Click("Ok");
  EXPECT_THAT(machine.hardware.WritesTo(sim::Space::Port, kResetControlPort), ElementsAre(0x0E));
}

TEST_F(GraphicalSetup, WithoutAPointerItIsNotShown) {
  machine.StartBoard("no-pointer no-usb-tablet");
  Run();
  EXPECT_EQ(status, EFI_NOT_FOUND);
  EXPECT_FALSE(gSetupActive);
  EXPECT_THAT(machine.hardware.debugLog,
              testing::HasSubstr("Setup cannot start: no pointer protocol\n"));
}

// The board's pointer stays, and whichever tablet is plugged in drives it.
TEST_F(GraphicalSetup, ATabletPluggedInWhileItRunsTakesOverFromOneThatWasPulled) {
  machine.StartBoard();
  Run();
  machine.tablet.Unplug();
  OpenForm("Boot");
  EXPECT_THAT(RowPrompts(), testing::Not(testing::Contains("Fast Boot")));

  machine.AddTablet();
  OpenForm("Boot");
  EXPECT_THAT(RowPrompts(), testing::Contains("Fast Boot"));
  Leave();
}

// Each list starts in its first mode, as a display that has just been switched on.
struct DISPLAY_CASE {
  const char* name;
  std::vector<sim::Display::Resolution> modes;
  sim::Display::Resolution taken;
  float scaleX;
  float scaleY;
};

class DisplayModes : public GraphicalSetup, public testing::WithParamInterface<DISPLAY_CASE> {};

TEST_P(DisplayModes, SetupTakesTheModeOfItsLayoutsElseOneAsWideElseScalesTheCurrentOne) {
  machine.display.OfferModes(GetParam().modes);
  machine.StartBoard();
  Run();
  EXPECT_EQ(machine.display.Width(), GetParam().taken.width);
  EXPECT_EQ(machine.display.Height(), GetParam().taken.height);
  EXPECT_EQ(gScaleX, GetParam().scaleX);
  EXPECT_EQ(gScaleY, GetParam().scaleY);
  OpenForm("Advanced", {"Lighting Controller"});
  EXPECT_EQ(RowValue("Brightness"), "6");
  Leave();
}

const DISPLAY_CASE kDisplays[] = {
    {.name = "ShortModeListedFirst",
     .modes = {{800, 600}, {1024, 600}, {1024, 768}},
     .taken = {1024, 768},
     .scaleX = 1.0f,
     .scaleY = 1.0f},
    {.name = "OnlyAShortOne",
     .modes = {{800, 600}, {1024, 600}, {1280, 1024}},
     .taken = {1024, 600},
     .scaleX = 1.0f,
     .scaleY = 600 / 768.0f},
    {.name = "NoneAsWide",
     .modes = {{800, 600}, {640, 480}},
     .taken = {800, 600},
     .scaleX = 800 / 1024.0f,
     .scaleY = 600 / 768.0f},
};

INSTANTIATE_TEST_SUITE_P(All, DisplayModes, testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicalSetup, WithoutAnyModeItIsNotShown) {
  machine.display.OfferModes({});
  machine.StartBoard();
  Run();
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_FALSE(gSetupActive);
}

TEST_F(GraphicalSetup, EndsWhenTheFormsCannotBeRead) {
  machine.StartBoard();
  gHiiDatabase->RegisterPackageNotify = [](auto...) { return EFI_OUT_OF_RESOURCES; };
  Run();
  EXPECT_EQ(status, EFI_SUCCESS);
}

TEST_F(GraphicalSetup, SendFormShowsOnlyTheCallersFormAndSavesIt) {
  FormDriver driver(ifr::FormSet(kDriverGuid, {ifr::VarStore(1, kDriverGuid, "Data", 2),
                                               ifr::Form(1, {ifr::Checkbox({10, 0}), ifr::Ref(3)}),
                                               ifr::Form(3, {ifr::Checkbox({11, 1})})}),
                    {{ifr::kFormSetTitle, u"Card"}, {10, u"Turbo"}, {11, u"Deeper"}});
  driver.block = {0, 0};
  machine.StartBoard();
  for (const EFI_GUID* formSet : {&kDriverGuid, static_cast<const EFI_GUID*>(nullptr)}) {
    const uint8_t before = driver.block[0];
    machine.Start([&] {
      const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
      status = browser->SendForm(browser, &driver.handle, 1, formSet, 0, nullptr, nullptr);
    });
    Wait();
    EXPECT_FALSE(Shows("Tuning"));
    EXPECT_EQ(Focused(), "Turbo");
    machine.Press({Enter, Down, Enter});
    EXPECT_THAT(RowPrompts(), ElementsAre("Deeper"));
    machine.Press(Esc);
    EXPECT_TRUE(Shows("Turbo"));
    RunSpecialAction(1);
    machine.Settle();
    Click("Ok");
    ASSERT_TRUE(machine.Finish());
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_NE(driver.block[0], before);
  }
  Run();
  EXPECT_TRUE(Shows("Tuning"));
}

}  // namespace
