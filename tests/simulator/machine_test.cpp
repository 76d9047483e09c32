// The parts of the simulated firmware whose faults would make other tests pass for no reason.
#include "platform/uefi/services.h"
#include "platform/uefi/variables.h"
#include "tests/sim/fixture.h"

namespace {

using namespace std::chrono_literals;
using sim::Pack;
using sim::RunState;
using testing::ElementsAre;

constexpr EFI_GUID kVendor = "11111111-2222-3333-4444-555555555555"_guid;

using Simulator = sim::FirmwareTest;

// Blocks on the key event, then reads and echoes one key at a time. The carriage return ends the
// line and is not part of it.
std::u16string ReadLine() {
  std::u16string line;
  gST->ConIn->Reset(gST->ConIn, false);
  for (;;) {
    size_t index = 0;
    EFI_INPUT_KEY key{};
    gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) return line;
    line += key.UnicodeChar;
    // The string's terminator follows its last character, so a pointer to that character is a
    // string of just the one.
    gST->ConOut->OutputString(gST->ConOut, &line.back());
  }
}

TEST_F(Simulator, DrivesABlockingLoopInStepsOrFromAScript) {
  std::u16string line;
  machine.Start([&] { line = ReadLine(); });
  machine.Type(u"né");
  EXPECT_EQ(machine.console.Row(0), "né");
  // The loop is blocked on its next key, so the two seconds run out and the code is still running.
  EXPECT_FALSE(machine.Finish(2s));
  machine.Press(sim::key::Enter);
  EXPECT_EQ(machine.State(), RunState::Idle);
  EXPECT_EQ(line, u"né");

  // This call is made directly, not through Start, so no later step could supply keys: all of
  // them, with the final return, must be there beforehand.
  machine.keyboard.ScriptText(u"ok\r");
  EXPECT_EQ(ReadLine(), u"ok");
}

TEST_F(Simulator, NotifiesWaitForTheirLevelAndRunHighestFirst) {
  // Static, because the notify function is a plain function pointer and its lambda can capture
  // nothing.
  static std::vector<EFI_TPL> levels;
  for (const EFI_TPL tpl : {TPL_CALLBACK, TPL_NOTIFY}) {
    const auto note = [](EFI_EVENT, void*) {
      levels.push_back(sim::Machine::Current().events.Tpl());
    };
    EFI_EVENT timer = nullptr;
    gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, tpl, note, nullptr, &timer);
    // SetTimer counts in units of 100 ns, so the period is 1,000,000. Stall below counts in
    // microseconds and gets 250,000.
    gBS->SetTimer(timer, TimerPeriodic, 100ms / 100ns);
  }
  gBS->RaiseTPL(TPL_NOTIFY);
  gBS->Stall(250ms / 1us);
  // A notify runs only when the current level is below its own, so at TPL_NOTIFY both timers are
  // held back.
  EXPECT_THAT(levels, ElementsAre());
  gBS->RestoreTPL(TPL_APPLICATION);
  // Two periods have passed, at 100 and 200 ms, but an event that is already pending is not queued
  // again, so each notify runs once.
  EXPECT_THAT(levels, ElementsAre(TPL_NOTIFY, TPL_CALLBACK));
  machine.RunFor(1s);
  // The second from 250 to 1250 ms holds ten periods, 300 to 1200 ms. Two timers make 20 calls,
  // and the first two bring it to 22.
  EXPECT_EQ(levels.size(), 22U);
}

TEST_F(Simulator, TheCounterIsExactAroundAStallAndMovesWhenPolled) {
  const uint64_t before = ReadTimeStampCounter();
  gBS->Stall(1000);
  const uint64_t after = ReadTimeStampCounter();
  // The stall is 1000 microseconds, a thousandth of a second, so a thousand times the difference
  // is the rate per second, with no tolerance for the reads themselves.
  EXPECT_EQ((after - before) * 1000, sim::Clock::kCounterRate);
  // Reading moves the counter by itself, so a loop that only polls it still sees time pass.
  EXPECT_GT(ReadTimeStampCounter(), after);
}

TEST_F(Simulator, AResetOrHaltEndsTheRun) {
  const auto resetAtThePort = [] {
    WritePort8(0xCF9, 0x0E);
    // Reached only if the port write returns, which a reset must prevent.
    ADD_FAILURE();
  };
  EXPECT_EQ(machine.Run(resetAtThePort), RunState::Reset);
  EXPECT_THAT(machine.processor.Resets(), ElementsAre(EfiResetCold));
  EXPECT_EQ(machine.Run(HaltProcessor), RunState::Halted);
}

TEST_F(Simulator, OnlyWhatWasStoredBeforeAPowerCutReachesTheNextBoot) {
  InEarlierBoot([this] {
    machine.variables.CutPowerAfter(2);
    const auto save = [] {
      WriteVariable(u"Kept", kVendor, kStoredVariable, Pack(1));
      WriteVariable(u"Volatile", kVendor, kVolatileVariable, Pack(2));
      WriteVariable(u"Late", kVendor, kStoredVariable, Pack(3));
    };
    EXPECT_EQ(machine.Run(save), RunState::PoweredOff);
  });
  // The two missing variables are lost for different reasons: Late to the power cut, Volatile
  // because volatile variables do not outlive a boot.
  EXPECT_THAT(machine.variables.All(),
              ElementsAre(sim::Variable{u"Kept", kVendor, kStoredVariable, Pack(1)}));
}

TEST_F(Simulator, FindsLeaksAndSecretsInFreedMemory) {
  const size_t mark = machine.pool.Mark();
  const sim::SecretWatch watch(u"a long pass phrase");
  {
    std::u16string wiped = u"a long pass phrase";
    WipeAndFreeString(wiped);
  }
  EXPECT_EQ(watch.FreedCopies(), 0U);
  // The returned buffer is a temporary that is freed at the end of this statement without being
  // wiped, so exactly one copy is found.
  Buffer::Copy(BytesOf(u"a long pass phrase"));
  EXPECT_EQ(watch.FreedCopies(), 1U);

  // One allocation succeeds, the next fails, and later ones succeed again. The 20 is refused, so
  // only 10 and 30 are left to report as leaks.
  machine.pool.FailAfter(1, 1);
  for (const size_t size : {10, 20, 30}) AllocBsPool(size);
  EXPECT_THAT(machine.pool.LeakedSince(mark), testing::UnorderedElementsAre(10, 30));
}

TEST_F(Simulator, BootsAFileFromADriveUntilItIsUnplugged) {
  sim::Drive& drive = machine.AddUsbDrive();
  drive.AddFile(u"efi/boot/bootx64.efi", machine.images.RegisterApplication("loader", EFI_ABORTED));
  // The path differs from the added file's name in case and in its slashes, so loading depends on
  // a lookup that treats both as the same.
  const sim::Bytes path = drive.PathOf(u"\\EFI\\BOOT\\BOOTX64.EFI");
  EFI_HANDLE image = nullptr;
  ASSERT_EQ(gBS->LoadImage(true, gImageHandle, AsDevicePath(path), nullptr, 0, &image),
            EFI_SUCCESS);
  EXPECT_EQ(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle, drive.VolumeHandle());
  EXPECT_EQ(gBS->StartImage(image, nullptr, nullptr), EFI_ABORTED);
  EXPECT_THAT(machine.images.LaunchedNames(), ElementsAre("loader"));
  EXPECT_EQ(drive.OpenFiles(), 0U);

  drive.Unplug();
  EXPECT_EQ(gBS->LoadImage(true, gImageHandle, AsDevicePath(path), nullptr, 0, &image),
            EFI_NOT_FOUND);
}

TEST_F(Simulator, RoutesAnEfiVarStoreToItsVariable) {
  constexpr uint8_t kVarStoreEfi[] = {0x26, 28, 1, 0};
  const sim::Bytes form = Pack(kVarStoreEfi, kVendor, kStoredVariable, uint16_t{4}, "V");
  machine.hii.Add(sim::MakePackageList(kVendor, {sim::MakePackage(EFI_HII_PACKAGE_FORMS, form)}),
                  machine.handles.InstallPath(sim::MakePath({sim::PciNode(9, 0)})));
  const std::u16string header =
      u"GUID=11111111222233334444555555555555&NAME=0056&PATH=0101060000097fff0400";
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const char16_t* progress = nullptr;
  ASSERT_EQ(
      routing->RouteConfig(routing, (header + u"&OFFSET=1&WIDTH=2&VALUE=A0B").c_str(), &progress),
      EFI_SUCCESS);
  // The value is a number, 0x0A0B, stored low byte first: 0B at offset 1 and 0A at offset 2. The
  // bytes around it in the four-byte variable are zero.
  EXPECT_THAT(machine.variables.Get(u"V", kVendor), ElementsAre(0, 0x0B, 0x0A, 0));

  char16_t* results = nullptr;
  ASSERT_EQ(
      routing->ExtractConfig(routing, (header + u"&OFFSET=2&WIDTH=2").c_str(), &progress, &results),
      EFI_SUCCESS);
  // Offset 2 holds 0A and offset 3 holds 00, which read low byte first give 0x000A, padded to four
  // digits for two bytes.
  EXPECT_EQ(results, header + u"&OFFSET=2&WIDTH=2&VALUE=000a");
}

TEST_F(Simulator, BltHonoursTheRowLengthAndRefusesToLeaveTheScreen) {
  auto* output = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  const sim::Frame black = machine.display.Capture();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL picture[2][3] = {{}, {{}, {1, 2, 3, 4}, {}}};
  // Copies two columns from column 1 of a picture three pixels wide. The coloured pixel, at column
  // 1 of row 1, lands at (10, 21) only if rows are stepped by the full three pixels.
  EXPECT_EQ(
      output->Blt(output, *picture, EfiBltBufferToVideo, 1, 0, 10, 20, 2, 2, sizeof(*picture)),
      EFI_SUCCESS);
  // Column 1023 plus a width of 2 passes the right edge. The fill must be refused whole, or the
  // difference below would cover more than one pixel.
  EXPECT_EQ(output->Blt(output, *picture, EfiBltVideoFill, 0, 0, 1023, 0, 2, 1, 0),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(machine.display.Capture().DifferenceFrom(black), (sim::Area{10, 21, 1, 1}));
  // Blue, green and red are 1, 2 and 3, with blue in the lowest byte; the reserved fourth byte
  // does not appear.
  EXPECT_EQ(machine.display.PixelAt(10, 21), 0x030201U);
  SaveScreenshot();
}

}  // namespace
