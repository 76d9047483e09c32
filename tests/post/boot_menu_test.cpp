/*
 * Drives the boot menu's graphical and text windows with simulated keys and checks which options
 * start, and in what order. Open stores the options, starts the board and runs the menu as a
 * separate activity. Choose then presses keys, waits for that activity to finish and returns the
 * programs started. The options are made to fail, so the fallback after a choice shows up as well.
 */
#include "post/boot/boot_menu.h"

#include "engine/boot_options/boot_options.h"
#include "engine/model/post_status.h"
#include "engine/values/defaults.h"
#include "platform/protocols/setup_variables.h"
#include "post/flow/post_flow.h"
#include "post/input/key_reader.h"
#include "tests/post/post_test.h"

namespace {

namespace key = sim::key;

// The options load as 0, 1, 2, ...; 0 is disabled, and BootOrder has the others backwards.
class BootMenu : public PostTest {
 protected:
  void Open(uint16_t options, void (*popup)(), const std::function<void()>& before = {}) {
    sim::Bytes order;
    for (uint16_t i = 0; i < options; ++i) {
      AddFailing(i, i == 9 ? std::string(30, 'n') : "os" + std::to_string(i),
                 i == 0 ? 0 : LOAD_OPTION_ACTIVE);
      // Four options give the order 3, 2, 1, 0, which differs from the order they load in and so
      // tells the two apart.
      sim::Append(order, sim::Pack(static_cast<uint16_t>(options - 1 - i)));
    }
    SetGlobal(u"BootOrder", order);
    StartBoard();
    if (before) before();
    machine.Start([popup] {
      LoadBootOptions();
      gPostStatus = PostStatus::BootMenuRequested;
      PrepareBootMenuList();
      popup();
      BootBbsPopupSelection();
    });
  }

  Names Choose(std::initializer_list<sim::Key> keys) {
    machine.Press(keys);
    EXPECT_TRUE(machine.Finish());
    return Started();
  }
};

TEST_F(BootMenu, AFailedChoiceIsFollowedByTheOtherEnabledEntries) {
  Open(4, ShowGraphicalBbsPopup);
  EXPECT_TRUE(machine.console.Shows("ESC to boot using defaults"));
  EXPECT_FALSE(machine.console.Shows("os0"));
  // The window lists os1, os2 and os3 in load order, so Down selects os2. After it fails, the
  // others follow in that order and not in BootOrder.
  EXPECT_EQ(Choose({key::Down, key::Enter}), (Names{"os2", "os1", "os3"}));
}

TEST_F(BootMenu, EnterSetupBootsNothing) {
  Open(3, ShowGraphicalBbsPopup);
  // Up from the first entry wraps around to the last one, which enters setup.
  EXPECT_EQ(Choose({key::Up, key::Enter}), Names{});
  EXPECT_TRUE(gSetupRequested);
}

TEST_F(BootMenu, AVariableThatWasNeverStoredKeepsItsDefaults) {
  StartBoard();
  machine.variables.Erase(u"Setup", UVO_SETUP_VARIABLE_GUID);
  ASSERT_EQ(BuildModelAndCaches(), EFI_SUCCESS);
  const sim::Bytes defaults = sim::ToBytes(gVariableCache.View(kSetupVariable));
  // Empty contents on both sides would compare equal and prove nothing.
  ASSERT_FALSE(defaults.empty());
  PrepareBootMenuList();
  EXPECT_EQ(sim::ToBytes(gVariableCache.View(kSetupVariable)), defaults);
}

TEST_F(BootMenu, EscBootsInBootOrder) {
  Open(4, ShowTextBbsPopup);
  EXPECT_EQ(Choose({key::Esc}), (Names{"os3", "os2", "os1"}));
}

// Another reader kept a Down struck behind the key it read: the window takes only what comes later.
TEST_F(BootMenu, TheTextWindowDropsAKeyKeptFromBeforeIt) {
  Open(4, ShowTextBbsPopup, [this] {
    machine.keyboard.Queue(u'x');
    machine.keyboard.Queue(key::Down);
    KEY_RECORD read{};
    ASSERT_EQ(ReadKeyRecord(&read), EFI_SUCCESS);
  });
  // Had the kept Down reached the window, Enter would have started os1.
  EXPECT_EQ(Choose({key::Enter}).at(0), "os0");
}

// A console input that always has an Enter waiting, as a stuck key or a remote flood gives.
// Past kEnough reads it hands over to the real one, so that an unbounded reader still ends.
struct ENDLESS_ENTER {
  static constexpr int kEnough = 100000;
  static inline int reads = 0;
  static inline decltype(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke) original = nullptr;

  static EFI_STATUS Read(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input, EFI_INPUT_KEY* key) {
    if (++reads > kEnough) return original(input, key);
    *key = {SCAN_NULL, CHAR_CARRIAGE_RETURN};
    return EFI_SUCCESS;
  }
};

TEST_F(BootMenu, TheTextWindowStopsDrainingAKeyThatNeverEnds) {
  Open(4, ShowTextBbsPopup, [] {
    // The counter is static and would otherwise carry over from an earlier run.
    ENDLESS_ENTER::reads = 0;
    ENDLESS_ENTER::original = std::exchange(gST->ConIn->ReadKeyStroke, ENDLESS_ENTER::Read);
  });
  EXPECT_EQ(Choose({key::Enter}).at(0), "os0");
  // Far below kEnough, so the window gave up draining by itself and not because the flood ended.
  EXPECT_LT(ENDLESS_ENTER::reads, 1000);
}

TEST_F(BootMenu, TheTextWindowScrollsAndCutsLongNames) {
  Open(10, ShowTextBbsPopup);
  EXPECT_EQ(machine.console.Find("▼"), (sim::TextPosition{50, 17}));
  // One press more than it takes to pass all ten entries. The selection stays on the last, since
  // Up then leads to os8.
  machine.Press(key::Down, 11);
  EXPECT_EQ(machine.console.Find(std::string(25, 'n') + "..."), (sim::TextPosition{20, 17}));
  EXPECT_TRUE(machine.console.Shows("▲") && !machine.console.Shows("▼"));
  // Only the text on the screen is cut to 25 characters and dots. The list keeps all 30.
  EXPECT_EQ(gBootMenuList[9].name.size(), 30u);
  EXPECT_EQ(Choose({key::Up, key::Enter}).at(0), "os8");
}

}  // namespace
