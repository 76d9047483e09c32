/*
 * Feeds pointer, wheel and key input to views and checks who receives it, in which order, and what
 * survives when a view is destroyed on the way. Most tests use probes that write each event to a
 * shared log under their own name, so one list shows the order across several views. Input reaches
 * them through the dispatcher or through passes over the simulated devices, and the focus list
 * decides who gets keys. The later tests drag and fling a view with trackers and a kinetic
 * scroller, with the clock moved in fixed steps so that the velocities are exact enough to
 * compare.
 */
#include "gui/animation/timer_manager.h"
#include "gui/core/toolkit.h"
#include "gui/input/input_dispatcher.h"
#include "gui/input/kinetic_scroller.h"
#include "gui/view/dirty_region_manager.h"
#include "tests/gui/core/probe.h"
#include "tests/gui/gui_test.h"
#include "tests/sim/devices/endless_keys.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Input : public GuiTest {
 protected:
  Probe* AddProbe(const std::string& name, int32_t x, int32_t y, CView* parent = Root()) {
    Probe* probe = Create<Probe>(parent, name, log);
    Place(probe->GetView(), x, y, 100, 100);
    GetUiSystem().AddFocusItem(probe->GetView(), true);
    return probe;
  }

  Probe::Log log;
};

TEST_F(Input, ClickMovesTheFocusOnlyFromAnotherFocusedView) {
  CView* a = AddProbe("a", 100, 100)->GetView();
  AddProbe("b", 300, 100);
  Click(310, 120);
  // Positions are relative to the view: 310,120 in a view at 300,100 is 10,20. With nothing
  // focused beforehand, the click moves no focus.
  EXPECT_THAT(log.Take(), ElementsAre("b down", "b up", "b click 10,20"));

  GetUiSystem().SetFocus(a);
  Click(310, 120);
  // The focused view learns of the press at once, but the focus moves only after the release and
  // before the click, so the click handler already runs in the focused view.
  EXPECT_THAT(log.Take(), ElementsAre("a focus", "b down", "a elsewhere", "b up", "a blur",
                                      "b focus", "b click 10,20"));
  DoubleClick(310, 120);
  EXPECT_THAT(log.Take(), ElementsAre("b down", "b up", "b click 10,20", "b double"));
}

TEST_F(Input, AReleaseIsAClickOnlyNearThePressAndWithoutAMove) {
  AddProbe("a", 0, 0);
  CInputDispatcher& pointer = GetInputDispatcher();
  pointer.LeftDown(50, 50);
  // 20 pixels in either direction still make a click; 21 do not.
  pointer.LeftUp(70, 30);
  EXPECT_THAT(log.Take(), ElementsAre("a down", "a up", "a click 70,30"));
  pointer.LeftDown(50, 50);
  pointer.LeftUp(71, 50);
  EXPECT_THAT(log.Take(), ElementsAre("a down", "a up"));

  // Not even in the screen's corner.
  pointer.LeftDown(5, 5);
  // One pixel of movement makes it a drag, and coming back to the starting point does not turn it
  // into a click again.
  pointer.Move(6, 5);
  pointer.LeftUp(5, 5);
  EXPECT_THAT(log.Take(), ElementsAre("a down", "a drag", "a up"));

  pointer.LeftDown(5, 5);
  // After losing the capture the view still gets its release, so it can undo its pressed state,
  // but no click.
  GetUiSystem().CancelPointerCapture();
  pointer.LeftUp(5, 5);
  EXPECT_THAT(log.Take(), ElementsAre("a down", "a up"));
}

TEST_F(Input, UnhandledEventsRiseToTheNearestElementAndStopAtTheRoot) {
  Probe* outer = AddProbe("outer", 100, 100);
  outer->logHover = true;
  // The plain view between the two has no element, so events rise past it to outer. The label
  // starts at 115,115, and 117,118 arrives as 2,3: positions stay relative to the view that was
  // hit.
  CView* label = Create<CTextLabel>(AddView(outer->GetView(), 10, 10, 50, 50))->GetView();
  Place(label, 5, 5, 20, 20);
  label->SetAcceptsInput(true);

  Click(117, 118);
  EXPECT_THAT(log.Take(), ElementsAre("outer enter", "outer down", "outer up", "outer click 2,3",
                                      "outer enter"));
  Click(900, 700);
  EXPECT_THAT(log.Take(), ElementsAre("outer leave"));
}

TEST_F(Input, KeysAndTheWheelGoToTheFocusThenItsAncestorsElseToThePage) {
  Probe* page = AddProbe("page", 0, 0);
  Probe* first = AddProbe("first", 0, 0, page->GetView());
  Probe* second = AddProbe("second", 0, 0, page->GetView());
  GetDirtyRegionManager().SetPageView(page->GetView());
  Press(sim::key::Esc);
  EXPECT_THAT(log.Take(), ElementsAre("page key 13"));
  EXPECT_EQ(GetUiSystem().GetLastKey().scanCode, SCAN_ESC);

  GetUiSystem().SetFocus(first->GetView());
  TurnWheel(-1);
  // The first probe does not take the key, so it rises to the page. Once keys are passed on to the
  // next item and the second probe takes them, neither the first nor the page sees Enter.
  EXPECT_THAT(log.Take(), ElementsAre("first focus", "first key 4", "page key 4"));

  first->GetView()->SetKeysToNextItem(true);
  second->takesKeys = true;
  Press(sim::key::Enter);
  EXPECT_THAT(log.Take(), ElementsAre("second key 9"));
}

// Keys pile up in the firmware's buffer while a slow pass runs. The repeats of a held key are
// dropped, so it stops when it is released, but no other key is lost.
TEST_F(Input, QueuedRepeatsAreDroppedButNoOtherKeyIsLost) {
  using namespace sim::key;
  GetDirtyRegionManager().SetPageView(AddProbe("page", 0, 0)->GetView());
  // The first three Downs become one and the two after Esc become another: a key counts as a
  // repeat only if it follows itself directly.
  for (const sim::Key key : {Down, Down, Down, Esc, Down, Down, Tab, sim::Key(u'7')}) {
    machine.keyboard.Queue(key);
  }
  RunFor(100ms);  // a pass dispatches one key
  EXPECT_THAT(log.Take(),
              ElementsAre("page key 4", "page key 13", "page key 4", "page key 7", "page key 15"));
  EXPECT_EQ(machine.keyboard.Unread(), 0u);
}

// A key protocol that is handed over may report keys without end; each pass still ends.
TEST_F(Input, APassEndsWhenTheKeyboardNeverRunsDry) {
  // Alternating keys are not repeats and cannot be dropped, so they need a bound of their own.
  for (const bool distinct : {false, true}) {
    const sim::EndlessKeys keys(distinct);
    GetUiSystem().RunPass();
    EXPECT_LT(keys.Reads(), 100) << (distinct ? "alternating keys" : "one held key");
  }
}

TEST_F(Input, FocusOrderSkipsDisabledAndDeadItemsAndCanBeRearranged) {
  std::array<CView*, 5> v;
  for (CView*& view : v) view = AddProbe("v", 0, 0)->GetView();
  CFocusList& list = GetFocusList();
  // Next is counted from the current item, so each one is focused in turn. This leaves the focus
  // on the last enabled item, which the checks below rely on.
  const auto order = [&] {
    std::vector<CView*> views;
    for (CView* next = list.GetItem(FocusItem::FirstEnabled); next;
         next = list.GetItem(FocusItem::Next)) {
      list.SetFocus(views.emplace_back(next));
    }
    return views;
  };

  // Adding an item again disables it but keeps its place: it is still the first, though no longer
  // the first enabled.
  list.AddItem(v[0], false);
  list.AddItem(v[4], false);
  EXPECT_EQ(list.GetItem(FocusItem::First), v[0]);
  EXPECT_EQ(list.GetItem(FocusItem::Last), v[4]);
  EXPECT_EQ(list.GetItem(FocusItem::LastEnabled), v[3]);
  list.EnsureFocus();
  // Focusing a disabled item changes nothing, so v[1] keeps the focus.
  list.SetFocus(v[0]);
  EXPECT_EQ(Focused(), v[1]);
  EXPECT_EQ(list.GetItem(FocusItem::Previous), nullptr);

  list.ReorderItems(std::array{v[3], v[1], v[2]});
  EXPECT_THAT(order(), ElementsAre(v[3], v[1], v[2]));
  // The walk above left the focus on v[2], and removing that item clears the focus instead of
  // passing it on.
  list.RemoveItemsAfter(v[3], std::array{v[1], v[2]});
  EXPECT_EQ(Focused(), nullptr);
  // Goes in after v[0], which is disabled but still holds its place, so both come before v[3].
  list.InsertItemsAfter(v[0], std::array{v[2], v[1]});
  EXPECT_THAT(order(), ElementsAre(v[2], v[1], v[3]));

  Root()->RemoveChild(v[3]);
  Root()->RemoveChild(v[1]);
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_THAT(order(), ElementsAre(v[2]));
}

TEST_F(Input, APageMayBeDestroyedInTheMiddleOfAnyEvent) {
  // Each round destroys the page during a different event and then sends the rest of the input all
  // the same, so later events meet views that are gone.
  for (const std::string fatal : {"enter", "down", "elsewhere", "up", "blur", "focus", "click",
                                  "key", "timer", "drag", "double", "leave"}) {
    CView* page = AddView(Root(), 0, 0, 600, 600);
    const WeakRef<CView> alive = page;
    Probe* a = AddProbe("a", 100, 100, page);
    Probe* b = AddProbe("b", 300, 100, page);
    GetUiSystem().SetFocus(a->GetView());
    // Focus, remembered focus and a timer all refer to views on the page, so its destruction has
    // to clear each of them.
    Root()->SetRememberedFocus(b->GetView());
    GetTimerManager().AddViewTimer(b->GetView(), 1);
    for (Probe* probe : {a, b}) {
      probe->logHover = true;
      probe->during = [&](const std::string& event) {
        // Compares only the start, as some events carry a position or number after their name.
        if (event.starts_with(fatal)) Root()->RemoveChild(alive);
      };
    }

    Click(310, 110);
    Press(sim::key::Enter);
    Drag(310, 110, 320, 120);
    DoubleClick(310, 110);
    MovePointer(700, 700);
    EXPECT_EQ(alive.Get(), nullptr) << fatal;
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Root()->GetRememberedFocus(), nullptr);
  }
}

TEST_F(Input, ASinglePassRepaintsAndMovesTheCursorButActivatesNothing) {
  CView* view = AddProbe("a", 100, 100)->GetView();
  GetUiSystem().SetFocus(view);
  GetTimerManager().AddViewTimer(view, 10);
  Settle();
  log.clear();

  view->SetBackgroundColour(0xFFFF0000);
  machine.keyboard.Queue(sim::key::Enter);
  machine.tablet.MoveTo(150, 160);
  machine.tablet.SetButton(sim::Button::Left, true);
  machine.tablet.SetButton(sim::Button::Left, false);
  // Makes the timer due as well, so the key, the click and the timer are all waiting when the
  // single pass runs.
  machine.clock.Advance(1s);
  GetUiSystem().RunSinglePass();
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(machine.display.PixelAt(100, 100), 0xFF0000u);
  EXPECT_EQ(GetDesktop().GetCursor()->GetView()->GetAbsoluteY(), 160);

  Settle();
  // The timer was only put off, while the key and the click were used up by the single pass and
  // never reach the view.
  EXPECT_THAT(log, ElementsAre("a timer 0"));
}

TEST_F(Input, EndingAnInnerModalLoopEndsTheOuterOneToo) {
  CUiSystem& ui = GetUiSystem();
  Probe* probe = AddProbe("a", 0, 0);
  ui.SetFocus(probe->GetView());
  // Set after the focus was given, since any event but Enter's asks for the exit. Enter starts a
  // second loop inside the first one's dispatch.
  probe->during = [&](const std::string& event) {
    event == "key 9" ? ui.RunModalLoop() : ui.SetModalExit();
  };
  // An exit requested before the loop starts must not end it; the Running check below would fail
  // if it did.
  ui.SetModalExit();
  machine.Start([&] { ui.RunModalLoop(); });
  machine.Press(sim::key::Enter);
  EXPECT_EQ(machine.State(), sim::RunState::Running);
  machine.Press(sim::key::Esc);
  EXPECT_TRUE(machine.Finish(100ms));
}

// Lets the left button drive a scroller, as a scroll bar does.
class Viewport : public CElement {
 public:
  explicit Viewport(CView* parent) { CreateView(parent)->SetAcceptsInput(true); }
  void OnLeftDown(const POINTER_INPUT&) override { scroller.Begin(); }
  void OnLeftUp(const POINTER_INPUT&) override { scroller.Fling(); }

  CKineticScroller scroller{DragAxes::Horizontal};
};

class Scrolling : public GuiTest {
 protected:
  Scrolling() {
    Place(viewport->GetView(), 0, 0, 1024, 200);
    viewport->scroller.SetView(content);
  }

  // Six moves of `step` pixels, 10 ms apart, without the time that repainting would take.
  void Swipe(int32_t step) {
    machine.clock.frameTime = 0ms;
    MovePointer(500, 100);
    SetButton(true);
    sim::Duration due = machine.clock.Now();
    for (int i = 1; i <= 6; ++i) {
      machine.tablet.MoveTo(500 + i * step, 100);
      // Advances only by what is left until the due time, so time that a pass itself used does not
      // stretch the 10 ms.
      machine.clock.Advance((due += 10ms) - machine.clock.Now());
      GetUiSystem().RunPass();
    }
    SetButton(false);
  }

  // Must stay above content, whose initialiser already uses this view.
  Viewport* viewport = Create<Viewport>(Root());
  CView* content = AddView(viewport->GetView(), 0, 0, 100, 100);
};

TEST_F(Scrolling, AFlingGlidesToWhereItWouldComeToRest) {
  Swipe(14);  // 1400 pixels a second: 700 more in one second
  RunFor(500ms);
  // Halfway through the second the glide has covered three quarters of its way: 0.75 × 700 = 525,
  // on top of the 84 that were dragged.
  EXPECT_NEAR(content->GetX(), 84 + 525, 20);
  RunFor(550ms);
  EXPECT_NEAR(content->GetX(), 84 + 700, 2);
  EXPECT_FALSE(GetAnimationManager().IsAnyRunning());

  content->SetX(0);
  // The swipe would end at -84 - 700 = -784, and the nearest step of 100 is -800.
  viewport->scroller.SetSnapSteps(100, 0);
  Swipe(-14);
  RunFor(1100ms);
  EXPECT_EQ(content->GetX(), -800);
  EXPECT_EQ(content->GetY(), 0);
}

TEST_F(Scrolling, TheFirstVelocitySampleRunsFromThePress) {
  CMoveTracker tracker;
  tracker.SetView(content);
  machine.clock.frameTime = 0ms;
  // Five moves, so that the first sample counts; each drag starts where the last did not end.
  const auto drag = [&](int32_t from, int32_t step) {
    MovePointer(from, 100);
    tracker.Begin();
    sim::Duration due = machine.clock.Now();
    for (int i = 1; i <= 5; ++i) {
      machine.tablet.MoveTo(from + i * step, 100);
      machine.clock.Advance((due += 10ms) - machine.clock.Now());
      GetUiSystem().RunPass();
    }
    tracker.End();
    return tracker.GetVelocityX();
  };
  // 3 pixels in 10 ms are 300 a second. The second drag starts at 100 while the first ended at
  // 615, so a sample measured from the old position would distort the result.
  EXPECT_NEAR(drag(600, 3), 300, 10);
  EXPECT_NEAR(drag(100, 3), 300, 10);
}

TEST_F(Scrolling, AShortDragDoesNotFlingAndMinusOneIsARealLimit) {
  Swipe(1);
  RunFor(600ms);
  // Six pixels at 100 a second are too slow for a fling, so the content stays where the drag left
  // it.
  EXPECT_EQ(content->GetX(), 6);

  // -1 has to act as a limit and not as a sign for none; otherwise the fling would run on far to
  // the left.
  viewport->scroller.SetLimits({.minX = -1, .maxX = 0});
  Swipe(-14);
  RunFor(1100ms);
  EXPECT_EQ(content->GetX(), -1);
}

TEST_F(Scrolling, TrackersFollowThePointerAndMayDieInMidDrag) {
  MovePointer(500, 300);
  CResizeTracker resizer;
  resizer.SetView(content);
  resizer.SetLimits({.minY = 90});
  resizer.Begin();
  MovePointer(530, 250);
  resizer.End();
  // The size grows by 30 and shrinks by 50, to 130 by 50, and the minimum then raises the height
  // to 90.
  EXPECT_EQ(content->GetBounds(), SkIRect::MakeWH(130, 90));

  CMoveTracker thumb;
  thumb.SetView(content);
  thumb.SetInverseDrag(true);
  thumb.Begin();
  MovePointer(530, 250 + 228);
  // An inverse drag moves the content against the pointer and by less: 228 down gives 45 up.
  EXPECT_EQ(content->GetY(), -45);
  GetUiSystem().CancelPointerCapture();
  EXPECT_FALSE(thumb.IsRegistered());

  MovePointer(500, 100);
  SetButton(true);
  // Destroys the scroller while the button is held. The move and the release that follow must find
  // no tracker left; the test has no check beyond getting through them.
  Root()->RemoveChild(viewport->GetView());
  MovePointer(600, 100);
  SetButton(false);
}

}  // namespace
