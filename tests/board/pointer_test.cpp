#include "board/pointer/pointer.h"

#include "board/pointer/usb_tablet.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/services.h"
#include "tests/sim/fixture.h"

namespace {

using enum PointerEvent;

using BoardPointer = sim::FirmwareTest;

TEST_F(BoardPointer, TurnsTabletReportsIntoPixelsAndEvents) {
  board::StartPointer();
  board::StartUsbTablet();
  auto* pointer = LocateProtocol<PointerProtocol>();
  pointer->SetArea(pointer, 0, 0, 1024, 768);
  std::vector<PointerEvent> events;
  uint32_t x = 0;
  uint32_t y = 0;
  machine.Start([&] {
    for (PointerEvent event = None;;) {
      const PointerEvent previous = event;
      pointer->Refresh(pointer);
      pointer->GetPosition(pointer, &x, &y, nullptr);
      pointer->GetEventCode(pointer, &event);
      if (event != previous && event != None) events.push_back(event);
      EFI_INPUT_KEY key;
      gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
    }
  });

  machine.Click(5, 7);
  machine.Click(5, 7);
  machine.DoubleClick(5, 7);
  machine.Click(1023, 767, sim::Button::Right);
  machine.TurnWheel(-2);
  EXPECT_THAT(events, testing::ElementsAre(LeftButton, LeftButton, LeftButton, DoubleClick,
                                           RightButton, WheelDown, WheelDown));
  EXPECT_EQ(std::pair(x, y), std::pair(1023U, 767U));
}

}  // namespace
