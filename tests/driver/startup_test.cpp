/*
 * Starts the setup driver on a simulated machine and checks what the firmware holds afterwards.
 * Two tests cover a good start, up to a loader launched from a USB drive. The parameterised test
 * breaks one thing, either in the driver's file or in the firmware around it, then dispatches the
 * driver and compares the firmware's tables and pool with a stock taken just before. That order
 * matters: the fault has to be in place before the stock is taken, and the dispatch has to follow
 * it.
 */
#include "engine/base/hii_strings.h"
#include "platform/protocols/logo_state.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/services.h"
#include "resources/string_ids.h"
#include "tests/sim/fixture.h"

namespace {

using sim::Machine;
using testing::ElementsAre;

// The board is up and the volume published, but the driver waits for Dispatch.
constexpr std::string_view kBoardWithoutDriver = "no-driver no-console-control";

using Startup = sim::FirmwareTest;

TEST_F(Startup, PutsItsProtocolsOnOneHandleInPlaceOfTheHostsBrowser) {
  EFI_FORM_BROWSER2_PROTOCOL hostBrowser{};
  machine.handles.Install(&hostBrowser);
  ASSERT_EQ(machine.StartBoard(), EFI_SUCCESS);

  EFI_HANDLE handle = machine.handles.With(PostServicesProtocol::kGuid).at(0);
  // A list of exactly this one handle shows both that the driver's browser is there and that
  // hostBrowser, installed before the start, is gone.
  EXPECT_THAT(machine.handles.With(EFI_FORM_BROWSER2_PROTOCOL::kGuid), ElementsAre(handle));
  EXPECT_THAT(machine.handles.With(LogoStateProtocol::kGuid), ElementsAre(handle));
  EXPECT_TRUE(IsProtocolInstalled(PostHotKeyProtocol::kGuid));
  EXPECT_EQ(GetString(StringId::InvalidInputRange), u"Invalid Input Range");
}

TEST_F(Startup, PostBootsTheDriveThatIsPluggedIn) {
  machine.AddUsbDrive().AddFile(
      u"EFI/BOOT/BOOTX64.EFI",
      machine.images.Register(
          {.entry = [](auto...) -> EFI_STATUS { HaltProcessor(); }, .name = "loader"}));
  machine.PowerOn();
  ASSERT_TRUE(machine.Finish());
  EXPECT_THAT(machine.images.LaunchedNames(), ElementsAre("ZeltSetup", "loader"));
}

// Either function may be left empty. An empty std::function must not be called, so the test checks
// each one first.
struct Fault {
  const char* name;
  std::function<void(sim::FirmwareFile& driverFile)> inVolume;
  std::function<void(Machine&)> inFirmware;
};

// GoogleTest finds this through the argument's type, and PrintToStringParamName makes the test's
// name from its output. Names in kFaults therefore have to be unique and made of letters, digits
// and underscores.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault kFaults[] = {
    {.name = "NoSetupData", .inVolume = [](sim::FirmwareFile& file) { file.sections.clear(); }},
    {.name = "SetupDataCutShort",
     .inVolume =
         [](sim::FirmwareFile& file) {
           for (sim::FirmwareSection& section : file.sections)
             section.data.resize(section.data.size() / 2);
         }},
    {.name = "NoHiiFont",
     .inFirmware = [](Machine& machine) { machine.handles.Remove(EFI_HII_FONT_PROTOCOL::kGuid); }},
    {.name = "NoMemory", .inFirmware = [](Machine& machine) { machine.pool.FailAfter(0); }},
    {.name = "PostServicesRefused",
     .inFirmware =
         [](Machine& machine) { machine.handles.RefuseInstalling(PostServicesProtocol::kGuid); }},
    {.name = "TooFewEvents", .inFirmware = [](Machine& machine) { machine.events.FailAfter(3); }},
};

class FailedStartup : public sim::FirmwareTest, public testing::WithParamInterface<Fault> {};

// The image is unloaded after a failure, so whatever still pointed into it would crash the machine,
// and whatever it still held would be lost for the rest of the boot.
TEST_P(FailedStartup, LeavesNothingInTheFirmware) {
  const Fault& fault = GetParam();
  machine.volumes.tamper = [&fault](sim::FirmwareFile& file) {
    if (file.type == EFI_FV_FILETYPE_DRIVER && fault.inVolume) fault.inVolume(file);
  };
  machine.StartBoard(kBoardWithoutDriver);
  // Applied before the stock is taken, so a protocol removed here is absent from both stocks and
  // does not count as a difference.
  if (fault.inFirmware) fault.inFirmware(machine);
  const auto takeStock = [this] {
    return std::tuple(machine.handles.All(), machine.events.LiveEvents(),
                      machine.images.LoadedCount(), machine.hii.Lists().size(),
                      machine.hii.ListenerCount());
  };
  const auto before = takeStock();
  const size_t mark = machine.pool.Mark();

  machine.volumes.Dispatch();
  // Without this, equal stocks could also mean that the driver had not run at all.
  EXPECT_THAT(machine.images.LaunchedNames(), ElementsAre("ZeltSetup"));
  EXPECT_EQ(takeStock(), before);
  // Nothing else would ever free what the driver still held.
  EXPECT_THAT(machine.pool.LeakedSince(mark), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedStartup, testing::ValuesIn(kFaults),
                         testing::PrintToStringParamName());

}  // namespace
