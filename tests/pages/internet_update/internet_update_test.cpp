#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "tests/pages/flash/flash_test.h"
#include "tests/pages/internet_update/scripted_network.h"

namespace {

namespace key = sim::key;
using testing::HasSubstr;

class InternetUpdateTest : public FlashTest {
 protected:
  InternetUpdateTest() {
    network.AddDevices(1);
    network.image = update_file::Capsule(image);
  }

  void SetNetworkStack(bool on) {
    machine.variables.Set(kNetworkStackVariable, NETWORK_STACK_VARIABLE_GUID,
                          sim::Pack(uint64_t{on}));
  }

  void Choose(std::string_view choice) {
    Click(choice);
    Click("Next");
  }

  void OpenConnectionTypes() {
    SetNetworkStack(true);
    // With the CSM off, no option ROM is in the way.
    machine.variables.Set(kSetupVariableName, UVO_SETUP_VARIABLE_GUID,
                          sim::Bytes(kSetupVariableSize));
    OpenBriskFlash();
    Choose("via Internet");
  }

  ScriptedNetwork network;
};

TEST_F(InternetUpdateTest, TheNetworkStackIsTurnedOnOnlyWithConsentAndWhenItCanBeSaved) {
  SetNetworkStack(false);
  OpenBriskFlash();
  Click("Next");
  SaveScreenshot("method");
  Choose("via Internet");
  machine.variables.writes.clear();
  Answer("enables the network-related items", "No");
  EXPECT_THAT(machine.variables.writes, testing::IsEmpty());

  machine.variables.RefuseWrites(kNetworkStackVariable);
  Click("Internet (Offline)");
  Answer("enables the network-related items", "Yes");
  EXPECT_THAT(machine.variables.writes, testing::IsEmpty());
  ASSERT_EQ(machine.State(), sim::RunState::Running);

  machine.variables.AllowWrites();
  Click("Internet (Offline)");
  Answer("enables the network-related items", "Yes");
  EXPECT_EQ(machine.State(), sim::RunState::Reset);
  EXPECT_EQ(machine.variables.Get(kNetworkStackVariable, NETWORK_STACK_VARIABLE_GUID)[0], 1);
  EXPECT_EQ(machine.variables.Get(kSetupVariableName, UVO_SETUP_VARIABLE_GUID)[443], 6);
  EXPECT_EQ(machine.variables.Get(u"EnterBriskUpdate", ZELT_BRISK_UPDATE_VARIABLE_GUID)[0], 1);
}

TEST_F(InternetUpdateTest, DownloadsWithProgressAndFlashes) {
  network.whileDownloading = [this] {
    for (network.percentReceived = 0; network.percentReceived < 100;
         network.percentReceived += 20) {
      gBS->Stall(300'000);
    }
  };
  OpenConnectionTypes();
  machine.Press(key::Enter);
  SaveScreenshot("types");
  EXPECT_EQ(network.calls, "");
  machine.Press(key::Enter);
  SaveScreenshot("offer");
  Answer("2001.zip", "Cancel");
  SaveScreenshot("online");

  network.calls.clear();
  Click("Internet (Online)");
  EXPECT_THAT(network.calls, testing::StartsWith("Index("));
  machine.Press(key::Enter);
  EXPECT_TRUE(machine.RunUntil([] { return bool(Shows("Progress: 80%")); }));
  Answer("Download successfully!", "Yes");
  Answer("Update successfully!", "Ok");
  EXPECT_TRUE(IsFlashed());
}

TEST_F(InternetUpdateTest, EachFailureHasItsMessageAndWritesNothing) {
  OpenConnectionTypes();
  network.results["Start"] = {EFI_TIMEOUT};
  Choose("DHCP");
  SaveScreenshot("failed");
  Answer("Connection Failed.", "OK");

  network.results["Index"] = {EFI_NOT_FOUND};
  Click("Internet (Offline)");
  Choose("DHCP");
  Answer("File not found!", "OK");

  network.results["Download"] = {EFI_CRC_ERROR};
  Click("Internet (Offline)");
  Choose("DHCP");
  Answer("Latest BIOS file:", "OK");
  Answer("Server connection failed.", "OK");

  network.image.pop_back();
  Click("Internet (Offline)");
  Choose("DHCP");
  Answer("Latest BIOS file:", "OK");
  Answer("Selected file is not a UEFI BIOS!", "Ok");

  network.index[0].Version = 1814;
  Click("Internet (Online)");
  Answer("BIOS version is already up to date!", "OK");
  EXPECT_EQ(writes, 0u);
}

TEST_F(InternetUpdateTest, TypedAddressesAreClampedAndTheLoginReachesPppoe) {
  OpenConnectionTypes();
  Choose("Fixed IP");
  for (const char16_t* number : {u"230", u"300", u"2", u"15", u"255", u"255", u"255", u"0", u"10",
                                 u"0", u"2", u"2", u"10", u"0", u"2"}) {
    machine.Type(number);
    machine.Press(key::Tab);
  }
  machine.Type(u"3");
  SaveScreenshot("fixed");
  network.results["Connect"] = {EFI_TIMEOUT};
  Click("OK");
  EXPECT_EQ(network.calls, "Lookup(10.0.2.3) Connect(0 from 223.255.2.15 via 10.0.2.2) ");
  Answer("Connection Failed.", "OK");

  Click("Internet (Offline)");
  Choose("PPPoE");
  Click("Back");
  Choose("PPPoE");
  machine.Type(u"ann");
  machine.Press(key::Tab);
  const sim::SecretWatch watch(u"long-s3cret-password");
  machine.Type(u"long-s3cret-password");
  SaveScreenshot("pppoe");
  EXPECT_FALSE(Shows("s3cret"));
  Click("OK");
  EXPECT_EQ(network.login, "ann:long-s3cret-password");
  EXPECT_THAT(network.calls, HasSubstr("Index("));
  EXPECT_EQ(watch.FreedCopies(), 0u);
}

}  // namespace
