/*
 * Tests the life of the toolkit as a whole: starting and stopping it repeatedly, its main loop,
 * its screen buffer and its image cache. The fixture's constructor has already started it, so
 * tests that need another display or drive stop it and start it again. Simulated drives and PNG
 * data made on the fly supply the images, and a probe's log shows which events arrived.
 */
#include "gui/core/toolkit.h"

#include <fstream>

#include "gui/animation/timer_manager.h"
#include "gui/images/image_cache.h"
#include "gui/view/layer.h"
#include "gui/view/screen_surface.h"
#include "platform/uefi/services.h"
#include "tests/gui/core/probe.h"
#include "tests/gui/gui_test.h"

namespace {

using namespace std::chrono_literals;

class Toolkit : public GuiTest {
 protected:
  void Restart() {
    StopToolkit();
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(StartToolkitOnDisplay(), EFI_SUCCESS);
  }

  static sim::Bytes MakePng(size_t width, size_t height) {
    // The process id keeps test processes that run side by side from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("png." + std::to_string(getpid()));
    sim::Frame{width, height, std::vector<uint32_t>(width * height, 0x123456)}.SavePng(path);
    std::ifstream file(path, std::ios::binary);
    // The open stream can still be read after its name is removed, as POSIX keeps the data until
    // the file is closed.
    std::filesystem::remove(path);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

TEST_F(Toolkit, RunsAgainAndAgainAndLeavesNothingBehind) {
  StopToolkit();
  // Marked while the toolkit is stopped, so only what the runs below leave behind counts as
  // leaked.
  const size_t mark = machine.pool.Mark();
  machine.display.OfferModes({{1024, 600}});
  for (int run = 0; run < 6; ++run) {
    ASSERT_EQ(StartToolkitOnDisplay(), EFI_SUCCESS);
    // Lives until after StopToolkit in the same round, because the probe writes to it by
    // reference.
    Probe::Log log;
    CView* page = Create<Probe>(Root(), "page", log)->GetView();
    page->SetSize(1024, 600);
    page->SetBackgroundColour(0xFF112233);
    GetTimerManager().AddViewTimer(page, 1, 7);
    RunFor(120ms);
    Click(5, 5);
    // The number of timer entries is not fixed, so the log may hold more than these two.
    EXPECT_THAT(log, testing::IsSupersetOf({"page timer 7", "page click 5,5"}));
    EXPECT_EQ(PixelAt(1023, 599), 0x112233u);

    StopToolkit();
    EXPECT_EQ(machine.display.Capture().Count(0), 1024u * 600);
    EXPECT_EQ(gLayerBytes, 0);
  }
  EXPECT_THAT(machine.pool.LeakedSince(mark), testing::IsEmpty());
  EXPECT_EQ(gScaleX, 1.0f);
  // 600 / 768. The scale can still be read after the toolkit has stopped.
  EXPECT_EQ(gScaleY, 0.78125f);
}

TEST_F(Toolkit, NeedsThePointerProtocol) {
  StopToolkit();
  UninstallProtocol(LocateHandles<PointerProtocol>().at(0), LocateProtocol<PointerProtocol>());
  // The fixture's destructor calls StopToolkit once more, so stopping must also work after a
  // failed start.
  EXPECT_EQ(StartToolkitOnDisplay(), EFI_NOT_FOUND);
}

TEST_F(Toolkit, TheMainLoopRunsUntilItsExitFlagIsSet) {
  Probe::Log log;
  Probe* probe = Create<Probe>(Root(), "a", log);
  // Every event sets the flag anew, and only key 13, which Esc produces, sets it to true.
  probe->during = [](const std::string& event) { GetUiSystem().SetMainExit(event == "key 13"); };
  GetUiSystem().AddFocusItem(probe->GetView(), true);
  GetUiSystem().FocusFirstItem();
  GetUiSystem().SetMainExit();
  // The loop blocks until the flag is set, so it runs under the machine while the test presses
  // keys.
  machine.Start([] { GetUiSystem().RunMainLoop(); });
  machine.Press(sim::key::Enter);
  EXPECT_EQ(machine.State(), sim::RunState::Running);
  machine.Press(sim::key::Esc);
  EXPECT_TRUE(machine.Finish(100ms));
  // The log ends with this body, but the probe stays until the fixture stops the toolkit, so no
  // event may reach it after this. The expected list also shows that clearing writes no blur.
  GetUiSystem().ClearFocusLists();
  EXPECT_THAT(log, testing::ElementsAre("a focus", "a key 9", "a key 13"));
}

TEST_F(Toolkit, TheBackBufferRestoresTheScreen) {
  AddView(Root(), 10, 10, 50, 50, 0xFFFF0000);
  const sim::Frame saved = Capture();
  GetScreenSurface().CopyScreenToBackBuffer();
  GetScreenSurface().Clear();
  GetScreenSurface().CopyBackBufferToScreen();
  // Read straight from the display, because the fixture's Capture would run passes first and could
  // repaint what the copy failed to restore.
  EXPECT_EQ(machine.display.Capture(), saved);
}

TEST_F(Toolkit, ImagesAreLoadedOnceAndFailuresAreTriedAgain) {
  CImageCache& cache = GetImageCache();
  const SkBitmap* hand = cache.GetFirmwareImage(ZELT_GUI_IMAGE_PACKAGE_GUID, 2561);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->width(), 32);
  // The low 16 bits equal 2561, and the same pointer shows that the image was not loaded a second
  // time.
  EXPECT_EQ(cache.GetFirmwareImage({}, 0x10000 + 2561), hand);
  EXPECT_EQ(cache.GetFirmwareImage(ZELT_GUI_IMAGE_PACKAGE_GUID, 0xFFFF), nullptr);
  EXPECT_EQ(cache.GetFirmwareImage(ZELT_GUI_IMAGE_PACKAGE_GUID, 0), nullptr);  // not an image

  // The failure must not be remembered: the same name is found once the drive is there, and stays
  // available after the drive is gone.
  EXPECT_EQ(cache.GetCachedImage("file://a.png"), nullptr);
  machine.AddUsbDrive().AddFile(u"\\a.png", MakePng(3, 2));
  const SkBitmap* file = cache.GetCachedImage("file://a.png");
  ASSERT_NE(file, nullptr);
  machine.drives.front().Unplug();
  EXPECT_EQ(cache.GetCachedImage("file://a.png"), file);
}

TEST_F(Toolkit, ThePlaceholderFromADriveIsBounded) {
  sim::Bytes padded = MakePng(8, 8);
  padded.resize(2 << 20);
  const std::pair<sim::Bytes, bool> cases[] = {
      {MakePng(8, 8), true}, {MakePng(513, 1), false}, {padded, false}, {{1, 2, 3}, false}};
  for (const auto& [contents, accepted] : cases) {
    sim::Drive& drive = machine.AddUsbDrive();
    drive.AddFile(u"\\invalid.png", contents);
    // Starts the toolkit with this drive in place. Unplugging it at the end of the round leaves
    // the next case with its own drive only.
    Restart();
    EXPECT_EQ(GetImageCache().GetCachedImage("missing") != nullptr, accepted);
    drive.Unplug();
  }
}

TEST_F(Toolkit, PixelBlocksAreOpaqueReplaceEachOtherAndAreNotReadPastTheirEnd) {
  CView* view = AddView(Root(), 0, 0, 2, 2);
  view->SetImageShown(true);
  view->SetImageFromMemory(BytesOfRange(std::vector<uint32_t>{1, 2, 3, 4}), {});
  // The values carry no alpha, yet they show unchanged, so the pixels are treated as opaque.
  EXPECT_THAT(Capture(view).pixels, testing::ElementsAre(1, 2, 3, 4));
  view->SetImageFromMemory(BytesOfRange(std::vector<uint32_t>{5}), {});
  // One value for four pixels: the rest become 0 and keep nothing of the earlier 2, 3 and 4.
  EXPECT_THAT(Capture(view).pixels, testing::ElementsAre(5, 0, 0, 0));
}

}  // namespace
