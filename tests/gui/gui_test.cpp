/*
 * Puts the toolkit on a simulated machine and plays the user. The constructor starts the board's
 * drivers and then the toolkit, and the destructor stops the toolkit. Input steps change the
 * simulated devices and then run loop passes until the screen is up to date, and functions that
 * read the screen do the same first. Time moves only where a step advances the clock, so results
 * do not depend on how fast the test runs.
 */
#include "tests/gui/gui_test.h"

#include "board/console/keyboard.h"
#include "board/host_firmware.h"
#include "board/pointer/pointer.h"
#include "board/pointer/usb_tablet.h"
#include "board/skin/skin_images.h"
#include "gui/core/toolkit.h"
#include "gui/view/dirty_region_manager.h"
#include "platform/uefi/services.h"

using namespace std::chrono_literals;

namespace {

// Enough for the reports of one step, and for the repaint after the last of them.
constexpr int kFewestPasses = 4;
// A scene that still asks for repaints after this many passes counts as a failure.
constexpr int kMostPasses = 100;
constexpr sim::Duration kPassInterval = 10ms;
constexpr sim::Duration kLongerThanADoubleClick = 500ms;
constexpr int kDragSteps = 3;

}  // namespace

GuiTest::GuiTest() {
  // They run in this order. The toolkit comes last because it does not start without the pointer
  // protocol.
  for (const auto start : {board::PublishSetupVolume, board::StartKeyboard, board::StartPointer,
                           board::StartUsbTablet, board::StartSkinImages, StartToolkitOnDisplay}) {
    // A constructor cannot use the fatal ASSERT macros, as they return from the function.
    EXPECT_EQ(start(), EFI_SUCCESS);
  }
  Root()->SetBackgroundColour(kAlphaMask | kBackdrop);
  // A visible cursor would show up in captured pixels.
  GetDesktop().GetCursor()->GetView()->SetVisible(false);
}

GuiTest::~GuiTest() { StopToolkit(); }

EFI_STATUS GuiTest::StartToolkitOnDisplay() {
  return StartToolkit(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
}

CView* GuiTest::AddView(CView* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                        uint32_t background) {
  CView* view = Create<CView>(parent);
  Place(view, x, y, width, height);
  if (background != 0) view->SetBackgroundColour(background);
  return view;
}

void GuiTest::Place(CView* view, int32_t x, int32_t y, int32_t width, int32_t height) {
  view->SetPosition(x, y);
  view->SetSize(width, height);
}

void GuiTest::Settle() {
  CUiSystem& ui = GetUiSystem();
  // These passes run unconditionally, because input that has not been read yet has not requested a
  // repaint either.
  for (int pass = 0; pass < kFewestPasses; ++pass) ui.RunPass();
  for (int pass = 0; pass < kMostPasses; ++pass) {
    if (!ui.IsRequested(UiEvent::Render) && !ui.IsRequested(UiEvent::Paint)) return;
    // An animation needs time to go on, and this function does not advance the clock, so waiting
    // for its end would run into the limit.
    if (ui.IsRequested(UiEvent::Animate)) return;
    ui.RunPass();
  }
  ADD_FAILURE() << "the scene keeps redrawing itself";
}

void GuiTest::RunFor(sim::Duration span) {
  for (const sim::Duration end = machine.clock.Now() + span; machine.clock.Now() < end;) {
    // The last step is cut to fit: 25 ms are run as 10, 10 and 5.
    machine.clock.Advance(std::min(kPassInterval, end - machine.clock.Now()));
    GetUiSystem().RunPass();
  }
  Settle();
}

void GuiTest::Press(sim::Key key, int times) {
  for (; times > 0; --times) {
    // Settling after each key lets it take effect before the next one is queued.
    machine.keyboard.Queue(key);
    Settle();
  }
}

void GuiTest::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

void GuiTest::MovePointer(int32_t x, int32_t y) {
  machine.tablet.MoveTo(x, y);
  Settle();
}

void GuiTest::SetButton(bool down, sim::Button button) {
  // Only a press waits. The release follows at once, so a click stays short.
  if (down) machine.clock.Advance(kLongerThanADoubleClick);
  machine.tablet.SetButton(button, down);
  Settle();
}

void GuiTest::Click(int32_t x, int32_t y) {
  MovePointer(x, y);
  SetButton(true);
  SetButton(false);
}

void GuiTest::Click(const CView* view) {
  Click(view->GetAbsoluteX() + view->GetWidth() / 2, view->GetAbsoluteY() + view->GetHeight() / 2);
}

void GuiTest::DoubleClick(int32_t x, int32_t y) {
  MovePointer(x, y);
  // Separates this from an earlier click. The four button changes below follow without any time
  // between them, which makes them a double click.
  machine.clock.Advance(kLongerThanADoubleClick);
  for (const bool down : {true, false, true, false}) {
    machine.tablet.SetButton(sim::Button::Left, down);
  }
  Settle();
  // The fewest passes of one Settle are meant for the reports of a single step, and four reports
  // are queued here.
  Settle();
}

// Too few moves for the trackers to measure a velocity.
void GuiTest::Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  MovePointer(fromX, fromY);
  SetButton(true);
  for (int step = 1; step <= kDragSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 100
    // the stops are 33, 66 and 100.
    MovePointer(fromX + (toX - fromX) * step / kDragSteps,
                fromY + (toY - fromY) * step / kDragSteps);
  }
  SetButton(false);
}

void GuiTest::TurnWheel(int notches) {
  for (int i = 0; i < std::abs(notches); ++i) {
    machine.tablet.TurnWheel(notches > 0);
    Settle();
  }
}

uint32_t GuiTest::PixelAt(int32_t x, int32_t y) {
  Settle();
  return machine.display.PixelAt(x, y);
}

sim::Frame GuiTest::Capture() {
  Settle();
  return machine.display.Capture();
}

sim::Frame GuiTest::Capture(const CView* view) {
  const sim::Frame screen = Capture();
  // Crop takes unsigned values, so a negative edge would turn into a huge one. For a view partly
  // off the screen the frame is smaller than the view and begins at its first visible pixel.
  const SkIRect area = view->GetBounds().intersection(GetDirtyRegionManager().GetScreenRect());
  return screen.Crop({static_cast<size_t>(area.left), static_cast<size_t>(area.top),
                      static_cast<size_t>(area.width()), static_cast<size_t>(area.height())});
}

std::filesystem::path GuiTest::SaveScreenshot(std::string_view name) {
  Settle();
  return DriverTest::SaveScreenshot(name);
}
