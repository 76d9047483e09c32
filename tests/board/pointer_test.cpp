#include "board/pointer/pointer.h"

#include "board/pointer/usb_tablet.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/services.h"
#include "tests/sim/fixture.h"

namespace {

using enum PointerEvent;

// A reader that refreshes the pointer as often as setup does, and notes each change of event.
class BoardPointer : public sim::FirmwareTest {
 protected:
  // The pointer runs, but nothing refreshes it yet, as in POST.
  void StartPointer() {
    board::StartPointer();
    startStatus = board::StartUsbTablet();
    pointer = LocateProtocol<PointerProtocol>();
    pointer->SetArea(pointer, 0, 0, 1024, 768);
  }

  void StartReading() {
    if (!pointer) StartPointer();
    machine.Start([this] {
      for (;;) {
        const PointerEvent previous = event;
        pointer->Refresh(pointer);
        pointer->GetPosition(pointer, &x, &y, nullptr);
        pointer->GetEventCode(pointer, &event);
        if (event != previous && event != None) events.push_back(event);
        EFI_INPUT_KEY key;
        gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
      }
    });
  }

  std::pair<uint32_t, uint32_t> Position() const { return {x, y}; }

  EFI_STATUS startStatus = EFI_NOT_STARTED;
  PointerProtocol* pointer = nullptr;
  std::vector<PointerEvent> events;
  PointerEvent event = None;
  uint32_t x = 0;
  uint32_t y = 0;
};

TEST_F(BoardPointer, TurnsTabletReportsIntoPixelsAndEvents) {
  StartReading();
  machine.Click(5, 7);
  machine.Click(5, 7);
  machine.DoubleClick(5, 7);
  machine.Click(1023, 767, sim::Button::Right);
  machine.TurnWheel(-2);
  EXPECT_THAT(events, testing::ElementsAre(LeftButton, LeftButton, LeftButton, DoubleClick,
                                           RightButton, WheelDown, WheelDown));
  EXPECT_EQ(Position(), std::pair(1023U, 767U));
}

// Tablets plugged in later are read as well; one that is pulled, or fails, is let go, and the
// pointer goes on from where it was with whichever is left.
TEST_F(BoardPointer, FollowsTabletsAsTheyComeAndGo) {
  constexpr uint32_t kUsbStall = 0x02;
  StartReading();
  EXPECT_EQ(startStatus, EFI_SUCCESS);
  EXPECT_TRUE(pointer->Present);

  // Pulled with its button held: nothing is left pressed.
  machine.MovePointer(40, 50);
  machine.SetButton(sim::Button::Left, true);
  EXPECT_EQ(event, LeftButton);
  machine.tablet.Unplug();
  machine.Settle();
  EXPECT_EQ(event, None);
  EXPECT_EQ(Position(), std::pair(40U, 50U));
  EXPECT_FALSE(pointer->Present);

  sim::Tablet& second = machine.AddTablet();
  machine.Settle();
  EXPECT_TRUE(pointer->Present);
  events.clear();
  machine.Click(300, 200, sim::Button::Right);
  EXPECT_THAT(events, testing::ElementsAre(RightButton));
  EXPECT_EQ(Position(), std::pair(300U, 200U));

  // Two at once both move it. The one whose transfers fail is no longer polled.
  sim::Tablet& third = machine.AddTablet();
  machine.MovePointer(10, 20);
  EXPECT_EQ(Position(), std::pair(10U, 20U));
  third.FailTransfer(kUsbStall);
  machine.Settle();
  EXPECT_FALSE(third.IsPolled());
  EXPECT_TRUE(pointer->Present);
  second.MoveTo(600, 700);
  machine.Settle();
  EXPECT_EQ(Position(), std::pair(600U, 700U));
}

// Whichever of two tablets is pulled in the middle of a drag, the pointer lets go only of what the
// pulled one held: the other's drag goes on, with no second press.
class PulledTablet : public BoardPointer, public testing::WithParamInterface<bool> {};

TEST_P(PulledTablet, ReleasesOnlyWhatItHeld) {
  const bool pullDragging = GetParam();
  sim::Tablet& first = machine.tablet;
  sim::Tablet& second = machine.AddTablet();
  sim::Tablet& dragging = pullDragging ? first : second;
  sim::Tablet& idle = pullDragging ? second : first;
  StartReading();
  idle.MoveTo(10, 10);
  dragging.MoveTo(100, 100);
  dragging.SetButton(sim::Button::Left, true);
  dragging.MoveTo(102, 101);
  machine.Settle();
  EXPECT_THAT(events, testing::ElementsAre(LeftButton));
  events.clear();

  sim::Tablet& left = pullDragging ? idle : dragging;
  (pullDragging ? dragging : idle).Unplug();
  machine.Settle();
  EXPECT_EQ(event, pullDragging ? None : LeftButton);
  EXPECT_EQ(Position(), std::pair(102U, 101U));
  left.MoveTo(104, 102);
  machine.Settle();
  EXPECT_EQ(Position(), std::pair(104U, 102U));
  EXPECT_EQ(event, pullDragging ? None : LeftButton);
  EXPECT_THAT(events, testing::IsEmpty());
  left.SetButton(sim::Button::Left, false);
  machine.Settle();
  EXPECT_EQ(event, None);
  EXPECT_THAT(events, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tablets, PulledTablet, testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "TheDraggingOne" : "TheIdleOne");
});

// Gone tablets give up their places before an arrival is refused, though nothing refreshes the
// pointer, as in POST.
TEST_F(BoardPointer, ReadsATabletPluggedInAgainAndAgainBeforeAnyRefresh) {
  constexpr uint8_t kPort = 7;
  constexpr int kPlugs = 12;
  StartPointer();
  for (int plug = 0; plug < kPlugs; ++plug) {
    machine.tablet.Unplug();
    machine.tablet.Connect(machine.handles, kPort);
  }
  EXPECT_TRUE(machine.tablet.IsPolled());
  StartReading();
  machine.Click(30, 40);
  EXPECT_THAT(events, testing::ElementsAre(LeftButton));
}

// Eight are read at once; a ninth waits until one of them is pulled.
TEST_F(BoardPointer, ReadsANinthTabletOnceOneOfEightIsPulled) {
  constexpr size_t kPlaces = 8;
  std::vector<sim::Tablet*> tablets{&machine.tablet};
  while (tablets.size() < kPlaces) tablets.push_back(&machine.AddTablet());
  StartReading();
  EXPECT_TRUE(std::ranges::all_of(tablets, &sim::Tablet::IsPolled));
  sim::Tablet& ninth = machine.AddTablet();
  machine.Settle();
  EXPECT_FALSE(ninth.IsPolled());

  tablets[3]->Unplug();
  machine.Settle();
  EXPECT_TRUE(ninth.IsPolled());
  machine.Click(500, 600, sim::Button::Right);
  EXPECT_THAT(events, testing::ElementsAre(RightButton));
  EXPECT_EQ(Position(), std::pair(500U, 600U));
}

}  // namespace
