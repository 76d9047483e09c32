// The fixture for everything that needs the toolkit: the reference board's keyboard, pointer, skin
// and fonts on a simulated machine, with the toolkit started at 1024 x 768.
#pragma once

#include "gui/core/desktop.h"
#include "gui/core/ui_system.h"
#include "gui/input/focus_list.h"
#include "gui/view/view.h"
#include "tests/sim/fixture.h"

// The steps below run loop passes on the test's own stack, so a test can touch the scene between
// them. A handler that runs a modal loop needs machine.Start and the machine's own steps instead.
class GuiTest : public sim::DriverTest {
 protected:
  static constexpr uint32_t kBackdrop = 0x1B2026;

  GuiTest();
  ~GuiTest() override;

  static EFI_STATUS StartToolkitOnDisplay();

  // The parent of pages. It has an opaque background of kBackdrop.
  static CView* Root() { return GetDesktop().GetContentRoot(); }
  static CView* AddView(CView* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                        uint32_t background = 0);
  static void Place(CView* view, int32_t x, int32_t y, int32_t width, int32_t height);
  static CView* Focused() { return GetFocusList().GetItem(FocusItem::Current); }

  // Runs passes until the input is read and the screen is up to date. Animations need RunFor.
  void Settle();
  void RunFor(sim::Duration span);

  // The user. Each step settles.
  void Press(sim::Key key, int times = 1);
  void Type(std::u16string_view text);
  void MovePointer(int32_t x, int32_t y);
  void SetButton(bool down, sim::Button button = sim::Button::Left);
  // Never taken as the second half of a double click.
  void Click(int32_t x, int32_t y);
  void Click(const CView* view);  // in its middle
  void DoubleClick(int32_t x, int32_t y);
  // Flings nothing.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  void TurnWheel(int notches);  // positive is up

  // The screen after settling, as 0xRRGGBB. The cursor is hidden until ShowCursor.
  uint32_t PixelAt(int32_t x, int32_t y);
  sim::Frame Capture();
  sim::Frame Capture(const CView* view);
  std::filesystem::path SaveScreenshot(std::string_view name = {});
  static void ShowCursor() { GetDesktop().GetCursor()->GetView()->SetVisible(true); }
};
