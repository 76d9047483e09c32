// The whole system under random input, refused writes, power cuts and a lack of memory.
#include <cstdlib>
#include <random>
#include <set>
#include <type_traits>

#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_cache.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/view/screen_surface.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/front/front_page.h"
#include "pages/model/page_display.h"
#include "pages/questions/form_navigation.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/events.h"
#include "platform/uefi/usb.h"
#include "post/console/console.h"
#include "tests/pages/boot_options.h"
#include "tests/pages/setup_test.h"
#include "tests/sim/gtest/child_process.h"

namespace {

using namespace sim::key;

constexpr size_t kFastBootByte = 4;
constexpr char kNotSaved[] = "Some settings could not be saved.";

size_t NumberFromEnvironment(const char* name, size_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::stoull(text) : fallback;
}

// The places among `count` at which a fault is injected, spread evenly. Each costs a boot or more,
// so there are few unless ZELT_FAULT_PLACES asks for more.
std::vector<size_t> PlacesAmong(size_t count) {
  std::vector<size_t> places(std::min(NumberFromEnvironment("ZELT_FAULT_PLACES", 4), count));
  for (size_t i = 0; i < places.size(); ++i) places[i] = (2 * i + 1) * count / (2 * places.size());
  std::cout << places.size() << " of " << count << " places\n";
  return places;
}

void CollectLeafAreas(const CView* view, std::vector<SkIRect>& areas) {
  if (!view || !view->IsVisible()) return;
  if (!view->GetFirstChild()) areas.push_back(view->GetBounds());
  for (const CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
    CollectLeafAreas(child, areas);
  }
}

class RandomUser {
 public:
  RandomUser(sim::Machine& machine, size_t seed) : machine_(machine), random_(seed) {}

  void Act() {
    switch (Below(20)) {
      case 0: return machine_.Press(AnyOf({F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12}));
      case 1:
        return machine_.Press(AnyOf({u'0', u'1', u'9', u'a', u'y', u'n', u'.', u'+', u'-', Space}));
      case 2:
        return machine_.Press(AnyOf({Home, End, PageUp, PageDown, Tab, Backspace, Delete, Insert}));
      case 3: return machine_.Press(Esc);
      case 4 ... 6: return machine_.Press(Enter);
      case 7 ... 12: return machine_.Press(AnyOf({Down, Down, Down, Down, Up, Left, Right, Right}));
      default: return UsePointer();
    }
  }

 private:
  size_t Below(size_t limit) { return random_() % limit; }
  sim::Key AnyOf(std::initializer_list<sim::Key> keys) { return keys.begin()[Below(keys.size())]; }

  // Mostly on something that the page shows, as most of the screen is background.
  std::pair<size_t, size_t> AnyPoint() {
    const sim::Display& screen = machine_.display;
    std::vector<SkIRect> areas;
    if (gCurrentPageNode && Below(4) != 0) CollectLeafAreas(gCurrentPageNode->View(), areas);
    if (!areas.empty()) {
      const SkIRect area = areas[Below(areas.size())];
      const size_t x = area.left + Below(std::max(area.width(), 1));
      const size_t y = area.top + Below(std::max(area.height(), 1));
      if (x < screen.Width() && y < screen.Height()) return {x, y};
    }
    return {Below(screen.Width()), Below(screen.Height())};
  }

  void UsePointer() {
    const auto [x, y] = AnyPoint();
    switch (Below(12)) {
      case 0: return machine_.Click(x, y, sim::Button::Right);
      case 1: return machine_.DoubleClick(x, y);
      case 2: machine_.MovePointer(x, y); return machine_.TurnWheel(Below(2) ? 1 : -1);
      case 3: {
        const auto [toX, toY] = AnyPoint();
        return machine_.Drag(x, y, toX, toY);
      }
      case 4:  // the button stays down during whatever comes next
        machine_.MovePointer(x, y);
        return machine_.SetButton(sim::Button::Left, true);
      default: return machine_.Click(x, y);
    }
  }

  sim::Machine& machine_;
  std::mt19937 random_;
};

// What outlives a run of setup by design: the defaults caches, which POST reads and the next entry
// builds again, the language that setup started with, and the snapshot of the stores, which the
// next load of the values takes again.
std::set<const void*> BlocksKeptAfterSetup() {
  std::set<const void*> kept{gStartupLanguage.data()};
  for (const VARIABLE_CACHE* cache : {&gStdDefaultsCache, &gMfgDefaultsCache, &gNvramCache}) {
    for (const Buffer& entry : cache->entries) kept.insert(entry.data());
    kept.insert(cache->privateValues.data());
  }
  return kept;
}

// The pool blocks that setup leaves behind, taken when it is left: when POST tells other drivers
// that setup has returned, or at the reset that follows the end of setup, which stops the machine
// on the spot. A reset from inside setup takes all memory with it, so there is nothing to count.
class LeftInPool {
 public:
  explicit LeftInPool(sim::Machine& machine) : machine_(machine) {
    WatchProtocol(event_, UVO_SETUP_EXIT_EVENT_GUID, TakeStock, this);
    mark_ = machine_.pool.Mark();
  }
  ~LeftInPool() { CloseTimer(event_); }

  bool HasBeenLeft() const {
    return blocks_ || (machine_.State() == sim::RunState::Reset && GetAllPages().empty());
  }
  // Empty when setup has not been left, or left nothing that it should have freed.
  std::string Blocks() {
    if (!blocks_ && HasBeenLeft()) TakeStock(nullptr, this);
    return blocks_.value_or("");
  }

 private:
  static void TakeStock(EFI_EVENT, void* context) {
    auto& self = *static_cast<LeftInPool*>(context);
    if (!self.blocks_)
      self.blocks_ = self.machine_.pool.DescribeLeaksSince(self.mark_, BlocksKeptAfterSetup());
  }

  sim::Machine& machine_;
  EFI_EVENT event_ = nullptr;
  size_t mark_ = 0;
  std::optional<std::string> blocks_;
};

// A visit to setup by a random user: how many actions it took, and whether its pool was checked.
struct VISIT {
  size_t actions;
  bool checked;
};

class Faults : public SetupTest {
 protected:
  // Runs `boot` in a copy of this process, which has not started the machine, and returns its
  // answer. Nothing else is kept. Nothing is returned when it crashed, hung or failed.
  template <typename Boot, typename Answer = std::invoke_result_t<Boot>>
  std::optional<Answer> InSeparateBoot(const Boot& boot) {
    static_assert(std::is_trivially_copyable_v<Answer>);
    sim::ChildProcess child([&](std::FILE* results) {
      const Answer answer = boot();
      TearDown();
      std::fwrite(&answer, sizeof(answer), 1, results);
      return !HasFailure();
    });
    if (!child.Wait()) return std::nullopt;
    Answer answer{};
    std::memcpy(&answer, child.Results().data(), sizeof(answer));
    return answer;
  }

  bool IsInSetup() {
    return machine.State() == sim::RunState::Running && gPostStatus == PostStatus::InSetup;
  }
  bool WasReset() { return machine.State() == sim::RunState::Reset; }
  bool IsFastBootStored() {
    const sim::Bytes setup = machine.variables.Get(u"Setup", UVO_SETUP_VARIABLE_GUID);
    return setup.size() > kFastBootByte && setup[kFastBootByte] == 1;
  }
  void StartAndEdit() {
    ASSERT_TRUE(StartSetupWatchingPool());
    OpenForm("Boot");
    Choose("Fast Boot", "Enabled");
  }
  void SaveAndReset() {
    machine.Press({F10, Enter});
    Wait();
  }
  // One, or as many in a row as ZELT_REFUSED_ALLOCATIONS says.
  void RefuseAllocationsAfter(size_t successes) {
    RefuseAllocationsAfter(successes, NumberFromEnvironment("ZELT_REFUSED_ALLOCATIONS", 1));
  }
  void RefuseAllocationsAfter(size_t successes, size_t refusals) {
    machine.pool.FailAfter(successes, refusals);
  }
  size_t CountWritesOfASave() {
    const auto count = [this] {
      StartAndEdit();
      machine.variables.writes.clear();
      SaveAndReset();
      EXPECT_TRUE(WasReset());
      return machine.variables.writes.size();
    };
    return InSeparateBoot(count).value();
  }

  // Chance alone seldom gets far from the first page.
  void GoToStartingPlace(size_t seed) {
    const std::function<void()> ways[] = {
        [this] { OpenForm("Main", {"Security"}); },
        [this] { OpenForm("Tuning"); },
        [this] { OpenForm("Advanced"); },
        [this] { OpenForm("Boot"); },
        [this] { OpenForm("Tool"); },
        [this] { OpenForm("Tool", {"Zelt Brisk Flash"}); },
        [this] { OpenForm("Exit"); },
        [this] { machine.Press(F3); },
        [this] { machine.Press(F6); },
        [this] { machine.Press(F7); },
        [this] { machine.Press(F9); },
    };
    ways[seed % std::size(ways)]();
  }

  // Powers on and presses Del; from then on the pool is watched for what setup leaves behind.
  // False when setup did not open.
  bool StartSetupWatchingPool() {
    machine.PowerOn();
    left_.emplace(machine);
    machine.Press(Delete);
    const bool opened = machine.RunUntil([this] { return IsInSetup(); });
    Wait();
    return opened;
  }
  bool HasLeftSetup() const { return left_ && left_->HasBeenLeft(); }

  // Whether the open message asks to leave setup, Brisk Flash or the profiles. Whatever else is
  // open, Esc closes or goes back from.
  static bool AsksToLeave() {
    for (const StringId question : {StringId::ExitWithoutSavingQuestion, StringId::LeaveBriskFlash,
                                    StringId::LeaveUserProfile}) {
      if (Shows(sim::ToUtf8(GetString(question)))) return true;
    }
    return false;
  }

  // Backs out of whatever is open and leaves setup without saving, as a user in a hurry would:
  // Esc until setup asks whether to leave, and yes to that.
  void LeaveSetup() {
    constexpr int kMostSteps = 40;
    machine.SetButton(sim::Button::Left, false);
    machine.MovePointer(0, 0);
    for (int step = 0; step < kMostSteps && IsInSetup() && !HasLeftSetup(); ++step) {
      if (gCurrentPageNode == gFrontPageRoot) {
        Click(FindNodeIf(gFrontPageRoot, [](const GUI_NODE& node) {
          return node.stringId == StringId::ContinueBooting;
        }));
      } else if (gCurrentPageNode == gBriskModeRoot) {
        machine.Press(F7);
      } else {
        machine.Press(AsksToLeave() ? Enter : Esc);
      }
    }
  }

  // Leaves setup if it is still open, and expects it to have freed all that it allocated since
  // Del but what it keeps by design. False when setup was not left, so that nothing was counted:
  // when it never opened, or was reset from inside, which takes all memory with it.
  bool ExpectNothingLeftInPool() {
    if (!HasFailure()) LeaveSetup();
    if (!HasLeftSetup()) {
      EXPECT_FALSE(IsInSetup() && !HasFailure())
          << "setup could not be left, so what it keeps was not counted";
      return false;
    }
    const std::string leaked = left_->Blocks();
    EXPECT_TRUE(leaked.empty()) << "Setup has left these blocks in the pool:\n" << leaked;
    return true;
  }

  // Acts until setup is left, `limit` times at most, and tells how often. Then setup is left, and
  // must have freed all that it allocated but what it keeps by design.
  VISIT VisitAtRandom(size_t seed, size_t limit) {
    machine.AddSataDrive();
    sim::Drive& usb = machine.AddUsbDrive();
    for (const char16_t* name : {u"a.cap", u"b\\c.cap", u"b\\d\\e.txt"}) usb.AddFile(name, {1});
    AddThreeBootOptions(machine);
    EXPECT_TRUE(StartSetupWatchingPool());
    GoToStartingPlace(seed);
    RandomUser user(machine, seed);
    size_t actions = 0;
    for (; actions < limit && IsInSetup() && !HasLeftSetup() && !HasFailure(); ++actions) {
      user.Act();
      EXPECT_NE(machine.State(), sim::RunState::Halted);
      EXPECT_FALSE(IsInSetup() && machine.keyboard.Unread() != 0) << "keys are no longer read";
    }
    return {actions, ExpectNothingLeftInPool()};
  }

 private:
  std::optional<LeftInPool> left_;
};

// ZELT_RANDOM_ACTIONS and ZELT_RANDOM_SEED give a longer or another run. Each visit to setup has a
// new machine and the next seed, so the one that failed can be repeated alone.
TEST_F(Faults, RandomKeysClicksAndDragsNeitherCrashNorHang) {
  constexpr size_t kLongestVisit = 250;
  size_t left = NumberFromEnvironment("ZELT_RANDOM_ACTIONS", 500);
  size_t visits = 0, checked = 0;
  for (size_t seed = NumberFromEnvironment("ZELT_RANDOM_SEED", 1); left > 0; ++seed, ++visits) {
    const size_t limit = std::min(left, kLongestVisit);
    const auto visit = InSeparateBoot([&] { return VisitAtRandom(seed, limit); });
    ASSERT_GT(visit ? visit->actions : 0, 0u) << "ZELT_RANDOM_SEED=" << seed;
    std::cout << "seed " << seed << ": " << visit->actions << " actions"
              << (visit->checked ? "" : ", reset inside setup, so the pool was not checked")
              << '\n';
    checked += visit->checked;
    left -= visit->actions;
  }
  std::cout << "The pool was checked after " << checked << " of " << visits << " visits.\n";
}

TEST_F(Faults, AStoreThatRefusesEveryWriteIsReportedAndALaterSaveSucceeds) {
  StartAndEdit();
  machine.variables.RefuseWrites({}, EFI_OUT_OF_RESOURCES);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SaveAndReset();
    ASSERT_TRUE(IsInSetup());
    EXPECT_TRUE(Shows(kNotSaved));
    machine.Press(Enter);
  }
  machine.variables.AllowWrites();
  SaveAndReset();
  EXPECT_TRUE(WasReset());
  EXPECT_TRUE(IsFastBootStored());
  EXPECT_TRUE(ExpectNothingLeftInPool());
}

TEST_F(Faults, WritesRefusedFromPowerOnStillLetSetupOpen) {
  InEarlierBoot([this] { StartSetup(); });
  machine.variables.RefuseWrites();
  StartAndEdit();
  SaveAndReset();
  ASSERT_TRUE(IsInSetup());
  EXPECT_TRUE(Shows(kNotSaved));
  machine.Press(Enter);
  EXPECT_TRUE(ExpectNothingLeftInPool());
}

TEST_F(Faults, AfterAPowerCutAtAnyWriteOfASaveSetupOpensAndPostGoesOnToBoot) {
  for (const size_t done : PlacesAmong(CountWritesOfASave())) {
    const auto cutAndRestart = [&] {
      // The machine stops in the middle of the save, with all that setup holds still in use, and
      // memory does not outlast the power: there is nothing to count in this boot.
      InEarlierBoot([&] {
        StartAndEdit();
        machine.variables.CutPowerAfter(done);
        SaveAndReset();
        EXPECT_EQ(machine.State(), sim::RunState::PoweredOff);
      });
      EXPECT_TRUE(InSeparateBoot([this] {
        machine.PowerOn();
        EXPECT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Booting; }));
        return 0;
      }));
      // Setup reads what the cut left in the stores, and is then left without saving.
      EXPECT_TRUE(StartSetupWatchingPool());
      OpenForm("Boot");
      EXPECT_EQ(RowValue("Fast Boot"), IsFastBootStored() ? "Enabled" : "Disabled");
      EXPECT_TRUE(ExpectNothingLeftInPool());
      return 0;
    };
    ASSERT_TRUE(InSeparateBoot(cutAndRestart)) << "after " << done << " writes";
  }
}

TEST_F(Faults, ASaveThatIsRefusedAnAllocationStoresTheEditOrSaysSo) {
  const auto countAllocations = [this] {
    StartAndEdit();
    const size_t mark = machine.pool.Mark();
    SaveAndReset();
    return machine.pool.Mark() - mark;
  };
  for (const size_t successes : PlacesAmong(InSeparateBoot(countAllocations).value())) {
    const auto save = [&] {
      StartAndEdit();
      RefuseAllocationsAfter(successes);
      SaveAndReset();
      EXPECT_TRUE(WasReset() ? IsFastBootStored() : IsInSetup() && Shows(kNotSaved));
      if (!WasReset()) machine.Press(Enter);
      EXPECT_TRUE(ExpectNothingLeftInPool());
      return 0;
    };
    ASSERT_TRUE(InSeparateBoot(save)) << "after " << successes << " allocations";
  }
}

// A single refusal, short runs and a long one, unless ZELT_REFUSED_ALLOCATIONS asks for one length.
TEST_F(Faults, AnAllocationRefusedOnTheWayIntoSetupCrashesNothing) {
  const auto enterSetup = [this] {
    StartSetupWatchingPool();
    return machine.pool.Mark();
  };
  const size_t first = machine.pool.Mark();
  const std::vector<size_t> runs =
      std::getenv("ZELT_REFUSED_ALLOCATIONS")
          ? std::vector{NumberFromEnvironment("ZELT_REFUSED_ALLOCATIONS", 1)}
          : std::vector<size_t>{1, 2, 5, 50};
  const std::vector<size_t> places = PlacesAmong(InSeparateBoot(enterSetup).value() - first);
  for (const size_t refusals : runs) {
    for (const size_t successes : places) {
      const auto tour = [&] {
        RefuseAllocationsAfter(successes, refusals);
        enterSetup();
        const bool opened = IsInSetup();
        if (opened) machine.Press({Right, Down, Right, Down, Enter, Esc, F10, Enter});
        EXPECT_NE(machine.State(), sim::RunState::Halted);
        // Left by the reset of the save, or by POST going on when setup could not open; not at all
        // when the driver or POST did not get as far as Del.
        EXPECT_TRUE(ExpectNothingLeftInPool() || !opened);
        return 0;
      };
      ASSERT_TRUE(InSeparateBoot(tour))
          << refusals << " refused after " << successes << " allocations";
    }
  }
}

// Whether the screen shows all that setup has composed: a repaint of the whole screen, at once and
// with no time passing, changes no pixel.
testing::AssertionResult IsDrawnWhole(const sim::Display& display) {
  if (display.Width() != gScreenWidth || display.Height() != gScreenHeight) {
    return testing::AssertionFailure()
           << "the display is at " << display.Width() << " x " << display.Height() << ", setup at "
           << gScreenWidth << " x " << gScreenHeight;
  }
  const sim::Frame shown = display.Capture();
  CDirtyRegionManager& screen = GetDirtyRegionManager();
  screen.AddDirtyRect(screen.GetScreenRect());
  screen.OnEvent(UiEvent::Paint);
  const sim::Area stale = display.Capture().DifferenceFrom(shown);
  if (stale.width == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "a repaint changes " << stale.width << " x " << stale.height
                                     << " at " << stale.x << ", " << stale.y;
}

// Each way of booting from setup lends the screen to boot options that paint over it in another
// mode and return. Refusals in a long run anywhere along such a boot and back leave setup on the
// page that it came from, drawn whole, and its clicks act.
TEST_F(Faults, ABootThatReturnsUnderRefusedAllocationsLeavesSetupWholeAndClickable) {
  struct WAY {
    const char* name;
    std::function<void()> open;  // to the page that boots
    std::function<void()> boot;
    const NodeRef* page;          // where setup is to be afterwards
    std::function<void()> click;  // a click that acts there, and back
  };
  const auto toFrontPageWithTilesMoved = [this] {
    machine.Press(Esc);
    Click("Ok");
    Wait();
    EXPECT_EQ(gCurrentPageNode, gFrontPageRoot);
    const VIEW_POINT from = Locate("Enter Setup");
    const VIEW_POINT to = Locate("UEFI Shell");
    machine.Drag(from.x, from.y, to.x, to.y);
    Wait();
  };
  // Clicks the button, which shows the text, and then goes back.
  const auto clickAndBack = [this](std::string_view button, std::string_view shown,
                                   const std::function<void()>& back) {
    Click(button);
    Wait();
    EXPECT_THAT(ShownTexts(), testing::Contains(shown));
    back();
    Wait();
  };
  const WAY ways[] = {
      {"the boot menu of Brisk Mode",
       [&] {
         toFrontPageWithTilesMoved();
         Click("Enter Setup");
         Wait();
         machine.Press(F7);
         Wait();
         Click("Boot Menu(F8)");
         Wait();
       },
       [this] { machine.Press(Enter); }, &gBriskModeRoot,
       [&] { clickAndBack("Boot Menu(F8)", "Boot Menu", [this] { Click("Cancel"); }); }},
      {"the boot devices of the front page",
       [&] {
         toFrontPageWithTilesMoved();
         Click("Boot Devices");
         Wait();
       },
       [this] { Click("Beta"); }, &gFrontPageRoot,
       [&] {
         clickAndBack("Boot Devices", "BBS Menu", [this] {
           machine.Press(Esc);
           Click("Ok");
         });
       }},
      {"Boot Override in Advanced Mode",
       [&] {
         OpenForm("Boot");
         SelectRow("Beta");
       },
       [this] { machine.Press(Enter); }, &gAdvancedModeRoot,
       [&] { clickAndBack("Exit", "Discard Changes & Exit", [this] { Click("Boot"); }); }},
  };
  const size_t refusals = NumberFromEnvironment("ZELT_REFUSED_ALLOCATIONS", 50);
  for (const WAY& way : ways) {
    const auto open = [&] {
      AddThreeBootOptions(machine);
      EXPECT_TRUE(StartSetupWatchingPool());
      way.open();
    };
    const auto countAllocations = [&] {
      open();
      const size_t launched = machine.images.LaunchedNames().size();
      const size_t mark = machine.pool.Mark();
      way.boot();
      Wait();
      EXPECT_GT(machine.images.LaunchedNames().size(), launched) << way.name;
      return machine.pool.Mark() - mark;
    };
    // From the first on, the run takes in the copy of the screen and the search for the display.
    std::vector<size_t> places = PlacesAmong(InSeparateBoot(countAllocations).value());
    places.insert(places.begin(), 0);
    for (const size_t successes : places) {
      const auto boot = [&] {
        open();
        RefuseAllocationsAfter(successes, refusals);
        way.boot();
        Wait();
        EXPECT_EQ(gCurrentPageNode, *way.page);
        EXPECT_TRUE(IsDrawnWhole(machine.display));
        EXPECT_EQ(gGraphicsOutput, GetScreenSurface().GetDisplay()) << "POST has lost the display";
        way.click();
        EXPECT_EQ(gCurrentPageNode, *way.page);
        EXPECT_TRUE(IsDrawnWhole(machine.display));
        EXPECT_TRUE(ExpectNothingLeftInPool());
        return 0;
      };
      ASSERT_TRUE(InSeparateBoot(boot))
          << way.name << ": " << refusals << " refused after " << successes << " allocations";
    }
  }
}

// The board finds its tablet by a search at power-on. One that is refused is logged, and the
// pointer that setup draws still works.
TEST_F(Faults, ARefusedSearchForTheTabletIsLoggedAndClicksStillWork) {
  machine.handles.RefuseSearch(EFI_USB_IO_PROTOCOL::kGuid);
  StartSetup();
  EXPECT_THAT(machine.hardware.debugLog,
              testing::HasSubstr("board: usb-tablet failed: Out of Resources"));
  OpenForm("Boot");
  EXPECT_THAT(RowPrompts(), testing::Contains("Fast Boot"));
}

}  // namespace
