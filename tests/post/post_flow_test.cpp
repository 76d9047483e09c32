#include "post/flow/post_flow.h"

#include "engine/model/post_status.h"
#include "engine/model/setup_data.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/post_services.h"
#include "post/console/console.h"
#include "post/flow/boot_flow.h"
#include "tests/post/post_test.h"
#include "tests/sim/devices/endless_keys.h"

namespace {

using namespace std::chrono_literals;
using sim::Pack;
namespace key = sim::key;

class PostFlowTest : public PostTest {
 protected:
  void SetBootFlow(BootFlow flow) {
    machine.variables.Set(kBootFlowVariable, UVO_BOOT_FLOW_VARIABLE_GUID, Pack(flow),
                          kVolatileVariable);
  }

  Names Boot() {
    PowerOn();
    machine.Finish();
    return Started();
  }
};

struct COUNTDOWN {
  std::optional<uint16_t> timeout;
  int64_t seconds;
};

class CountdownTest : public PostTest, public testing::WithParamInterface<COUNTDOWN> {};

TEST_P(CountdownTest, BootsAfterTheTimeout) {
  const auto [timeout, seconds] = GetParam();
  timeout ? SetTimeout(*timeout) : machine.variables.Erase(u"Timeout", EFI_GLOBAL_VARIABLE);
  AddSystem(1, "os");
  PowerOn();
  machine.Finish();

  EXPECT_EQ(Started(), Names{"os"});
  EXPECT_NEAR(machine.clock.Milliseconds(), seconds * 1000, 100);
  EXPECT_EQ(Global(u"Timeout"), Pack(static_cast<uint16_t>(seconds)));
}

INSTANTIATE_TEST_SUITE_P(Timeouts, CountdownTest,
                         testing::Values(COUNTDOWN{{}, 10}, COUNTDOWN{0, 0}, COUNTDOWN{3, 3}));

class SetupKeyTest : public PostTest, public testing::WithParamInterface<sim::Key> {};

TEST_P(SetupKeyTest, EndsAnEndlessWaitUnlessAModifierIsHeld) {
  SetTimeout(0xFFFF);
  AddSystem(1, "os");
  PowerOn();
  machine.Press(GetParam().With(EFI_LEFT_SHIFT_PRESSED));
  machine.RunFor(15s);
  EXPECT_EQ(Started(), Names{});

  machine.Press(GetParam());
  EXPECT_EQ(Started(), Names{"setup"});
  EXPECT_EQ(gPostStatus, PostStatus::EnteringSetup);
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupKeyTest, testing::Values(key::Delete, key::F2, sim::Key(u'.')));

TEST_F(PostFlowTest, F8AsksForTheBootMenuAndSaysSoOnce) {
  SetTimeout(10);
  StartBoard();
  machine.Press(key::F8);
  machine.RunFor(1s);
  gBootFlowValue = BootFlow::Normal;
  machine.Press(key::F8);
  machine.RunFor(1s);
  machine.Run([] { RunPostFlow(); });

  EXPECT_EQ(machine.console.Find("Entering Boot Menu..."), (sim::TextPosition{0, 4}));
  EXPECT_EQ(machine.console.Row(5), "");
  EXPECT_EQ(Started(), Names{"setup"});
  EXPECT_EQ(gPostStatus, PostStatus::BootMenuRequested);
}

TEST_F(PostFlowTest, HotKeyBootsItsOptionUnlessThatWasChanged) {
  constexpr uint32_t kOneKey = 1u << 30;
  constexpr uint32_t kControl = 1u << 9;
  SetTimeout(10);
  AddSystem(1, "first");
  const uint32_t staleCrc = sim::Crc32(AddSystem(2, "second")) + 1;
  const uint32_t crc = sim::Crc32(AddSystem(3, "third"));
  SetGlobal(u"Key0000", Pack(kOneKey, staleCrc, uint16_t{2}, SCAN_F4, u'\0'));
  SetGlobal(u"Key0001", Pack(3 * kOneKey, crc, uint16_t{3}, SCAN_F4, u'\0'));  // two keys short
  SetGlobal(u"Key0002", Pack(kOneKey | kControl, crc, uint16_t{3}, SCAN_F5, u'\0'));
  PowerOn();

  machine.Press({key::F4, key::F5});
  EXPECT_EQ(Started(), Names{});
  machine.Press(key::F5.With(EFI_RIGHT_CONTROL_PRESSED));
  EXPECT_EQ(Started(), Names{"third"});
}

TEST_F(PostFlowTest, TriesBootNextThenTheOrderThenSetup) {
  AddFailing(1, "first");
  AddProgram(2, "next", [this] {
    EXPECT_EQ(Global(u"BootCurrent"), Pack(uint16_t{2}));
    EXPECT_EQ(Global(u"BootNext"), sim::Bytes{});
    return EFI_SUCCESS;
  });
  AddFailing(3, "inactive", 0);
  SetGlobal(u"BootNext", Pack(uint16_t{2}));

  EXPECT_EQ(Boot(), (Names{"next", "first", "next", "setup"}));
  EXPECT_EQ(Global(u"BootCurrent"), sim::Bytes{});
  EXPECT_EQ(machine.handles.TimesInstalled(UVO_FIRST_BOOT_RETURN_EVENT_GUID), 1u);
}

TEST_F(PostFlowTest, OsIndicationsOpensTheMainPageOnceAndThenBoots) {
  SetTimeout(10);
  SetGlobal(u"OsIndications", Pack(uint64_t{0x11}));
  AddSystem(1, "os");
  std::vector<EFI_FORM_ID> opened;
  gSetupStandIn = [&] {
    opened.push_back(GetPageRecord(gStartPageIndex)->formId);
    return EFI_SUCCESS;
  };

  EXPECT_EQ(Boot(), Names{"os"});
  EXPECT_EQ(opened, std::vector<EFI_FORM_ID>{0x2714});
  EXPECT_EQ(Global(u"OsIndications"), Pack(uint64_t{0x10}));
  EXPECT_EQ(Global(u"OsIndicationsSupported"), Pack(uint64_t{1}));
}

TEST_F(PostFlowTest, NestedCallRunsSetupAndReturnsItsStatus) {
  gSetupStandIn = [] { return EFI_ABORTED; };
  AddProgram(1, "menu", [] {
    EXPECT_EQ(RunPostFlow(), EFI_ABORTED);
    EXPECT_EQ(gPostEntryCount, 1u);
    return EFI_SUCCESS;
  });
  AddSystem(2, "os");
  EXPECT_EQ(Boot(), (Names{"menu", "os"}));
}

TEST_F(PostFlowTest, FlowWithoutSetupWaitsForAKeyWhenThereIsNoOption) {
  SetBootFlow(BootFlow::BootWithoutSetup);
  SetTimeout(10);
  PowerOn();
  EXPECT_TRUE(machine.console.Shows("No option to boot to."));
  machine.Press(u'x');
  EXPECT_EQ(Started(), Names{});
  machine.Press(key::Delete);
  EXPECT_EQ(Started(), Names{"setup"});
}

// The board's error prompt asks with a message box, and the user strikes Enter and another key at
// once: the box takes Enter and keeps the other. A Del struck at the wait is not lost behind it.
TEST_F(PostFlowTest, DelAtTheWaitWithoutOptionsOpensSetupBehindAKeptKey) {
  PostErrorFlagsProtocol flags{.Refresh = [](PostErrorFlagsProtocol* self) {
    self->error = 1;
    return EFI_SUCCESS;
  }};
  PostErrorPromptProtocol prompt{sim::kAnswer<EFI_SUCCESS>, [](PostErrorFlagsProtocol*, uint8_t*) {
                                   sim::Machine::Current().keyboard.Queue(key::Enter);
                                   sim::Machine::Current().keyboard.Queue(u'x');
                                   auto* post = LocateProtocol<PostServicesProtocol>();
                                   return post->ShowGraphicsMessageBox(
                                       u"", u"Fan error", MessageBoxType::kOk, nullptr);
                                 }};
  machine.handles.Install(&flags);
  machine.handles.Install(&prompt);
  SetBootFlow(BootFlow::BootWithoutSetup);
  PowerOn();
  EXPECT_THAT(machine.console.transcript, testing::HasSubstr("No option to boot to."));
  EXPECT_EQ(machine.keyboard.Unread(), 0u);
  EXPECT_EQ(Started(), Names{});

  machine.Press(key::Delete);
  EXPECT_EQ(Started(), Names{"setup"});
}

TEST_F(PostFlowTest, SetupWithoutAGraphicsModeSaysSoOnceAndPostGoesOnToBoot) {
  constexpr std::string_view kNoMode = "the display offers no graphics mode";
  gSetupStandIn = nullptr;
  machine.display.OfferModes({});
  SetTimeout(0xFFFF);
  AddFailing(1, "broken");
  PowerOn();
  machine.Press(key::Delete);
  machine.RunFor(20s);
  EXPECT_EQ(Started(), Names{"broken"});
  EXPECT_TRUE(machine.console.Shows("No option to boot to."));

  // A key tries the boot once more, and does not lead back into setup.
  machine.Press(u'x');
  machine.RunFor(20s);
  EXPECT_EQ(Started(), (Names{"broken", "broken"}));
  const std::string& said = machine.console.transcript;
  EXPECT_NE(said.find(kNoMode), std::string::npos);
  EXPECT_EQ(said.find(kNoMode), said.rfind(kNoMode));
  // On a row of its own, not run on from the end of the sign-on's.
  EXPECT_THAT(said, testing::HasSubstr("for the boot menu\r\nSetup cannot open"));
}

class DelegatedBootTest : public PostFlowTest {
 protected:
  DelegatedBootTest() {
    SetBootFlow(BootFlow::Delegated);
    SetTimeout(10);
    machine.hardware.ports[0x64] = 0;
    AddSystem(2, "first");
    AddSystem(1, "second");
    machine.handles.Install(&launcher_);
  }

  EFI_STATUS RunFlow() {
    EFI_STATUS status = EFI_SUCCESS;
    EXPECT_EQ(machine.Run([&] { status = RunPostFlow(); }, 2s), sim::RunState::Idle);
    EXPECT_EQ(ReadBootFlow(), BootFlow::Normal);
    EXPECT_EQ(gPostEntryCount, 0u);
    EXPECT_EQ(Started(), Names{});
    return status;
  }

  DelegatedLaunchProtocol launcher_{[] { return EFI_NO_MEDIA; }};
};

TEST_F(DelegatedBootTest, LeavesTheLaunchToTheOtherDriver) {
  StartBoard();
  EXPECT_EQ(RunFlow(), EFI_NO_MEDIA);
  EXPECT_EQ(BootOrder(), (Numbers{2, 1}));
}

TEST_F(DelegatedBootTest, KeepsBootNextForAFullPost) {
  SetGlobal(u"BootNext", Pack(uint16_t{1}));
  StartBoard();
  EXPECT_EQ(RunFlow(), EFI_UNSUPPORTED);
  EXPECT_EQ(Global(u"BootNext"), Pack(uint16_t{1}));
}

TEST_F(DelegatedBootTest, IsCancelledByAHeldSetupKey) {
  StartBoard();
  machine.hardware.ports[0x64] = 0x15;
  machine.keyboard.Queue(key::Delete);
  EXPECT_EQ(RunFlow(), EFI_UNSUPPORTED);
  EXPECT_EQ(machine.hardware.WritesTo(sim::Space::Port, 0x80), std::vector<uint64_t>{0x15});
}

TEST_F(DelegatedBootTest, FallsBackToRemovableMediaAndTheShellWhenItHasNoOption) {
  SetGlobal(u"BootOrder", {});
  StartBoard();
  machine.Run([] { RunPostFlow(); }, 2s);
  EXPECT_EQ(machine.handles.TimesInstalled(UVO_SHELL_FALLBACK_EVENT_GUID), 1u);
  EXPECT_EQ(Started(), Names{"setup"});
}

TEST_F(PostFlowTest, BoardErrorPromptLeadsToSetupAndClearsTheCmosFlag) {
  PostErrorFlagsProtocol flags{.Refresh = [](PostErrorFlagsProtocol* self) {
    self->error = 1;
    return EFI_SUCCESS;
  }};
  PostErrorPromptProtocol prompt{sim::kAnswer<EFI_SUCCESS>,
                                 sim::kAnswer<PostErrorPromptProtocol::kEnterSetup>};
  machine.handles.Install(&flags);
  machine.handles.Install(&prompt);
  machine.variables.Set(u"CMOSfailflag", CMOS_FAIL_FLAG_VARIABLE_GUID, {7, 1});
  AddSystem(1, "os");

  EXPECT_EQ(Boot(), Names{"setup"});
  EXPECT_EQ(machine.variables.Get(u"CMOSfailflag", CMOS_FAIL_FLAG_VARIABLE_GUID),
            (sim::Bytes{7, 0}));
}

TEST_F(PostFlowTest, OtherDriversPollTheHotKeys) {
  StartBoard();
  auto* hotKeys = LocateProtocol<PostHotKeyProtocol>();
  hotKeys->StopHotKeyTimer();
  BOOLEAN setup = true;
  BootFlow flow{};
  EXPECT_EQ(hotKeys->PollPostHotKeys(&setup, &flow), EFI_NOT_READY);
  machine.keyboard.Queue(key::F8);
  EXPECT_EQ(hotKeys->PollPostHotKeys(&setup, &flow), EFI_SUCCESS);
  EXPECT_FALSE(setup);
  EXPECT_EQ(flow, BootFlow::BootMenu);
}

// A keyboard that is handed over may report keys without end; a check of the hot keys still ends.
TEST_F(PostFlowTest, AKeyboardThatNeverRunsDryDoesNotHoldUpPost) {
  StartBoard();
  auto* hotKeys = LocateProtocol<PostHotKeyProtocol>();
  hotKeys->StopHotKeyTimer();
  const sim::EndlessKeys keys(true);
  BOOLEAN setup = true;
  BootFlow flow{};
  EXPECT_EQ(hotKeys->PollPostHotKeys(&setup, &flow), EFI_NOT_READY);
  EXPECT_LT(keys.Reads(), sim::EndlessKeys::kEnough);
}

}  // namespace
