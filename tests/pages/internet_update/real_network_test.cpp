// The update screens over the network stack itself, on the simulated network card: the far end
// of the cable is a DHCP server, a name server and a stand-in for the board's HTTPS client.
#include "engine/base/text.h"
#include "platform/protocols/https_client.h"
#include "platform/protocols/setup_variables.h"
#include "tests/net/host_archives.h"
#include "tests/pages/flash/flash_test.h"
#include "tests/sim/devices/network_card.h"

namespace {

using sim::Bytes;
using testing::ElementsAre;

constexpr EFI_IPv4_ADDRESS kServer{{192, 0, 2, 80}};

class RealNetworkTest : public FlashTest {
 protected:
  RealNetworkTest() {
    card.lease = {{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, {{10, 0, 2, 2}}};
    // The question comes back with the server's address.
    card.dnsServer = [](const Bytes& query) -> std::optional<Bytes> {
      constexpr size_t kHeaderSize = 12;
      return sim::Pack(Bytes(query.begin(), query.begin() + 2),
                       sim::Bytes{0x81, 0x80, 0, 1, 0, 1, 0, 0, 0, 0},
                       Bytes(query.begin() + kHeaderSize, query.end()),
                       sim::Bytes{0xc0, 0x0c, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4}, BytesOf(kServer));
    };
    machine.handles.Install(client_.Get());
    archive = MakeArchive("zip -q out.zip BOARD.CAP", capsule);
  }

  void OpenConnectionTypes() {
    machine.variables.Set(kNetworkStackVariable, NETWORK_STACK_VARIABLE_GUID,
                          sim::Pack(uint64_t{1}));
    machine.variables.Set(kSetupVariableName, UVO_SETUP_VARIABLE_GUID,
                          sim::Bytes(kSetupVariableSize));
    StartSetup("no-https-client");
    OpenForm("Tool", {"Zelt Brisk Flash"});
    Click("via Internet");
    Click("Next");
  }

  sim::NetworkCard card{machine};
  const Bytes capsule = update_file::Capsule(image);
  Bytes archive;
  // The paths asked for, each with the address it was asked of.
  std::vector<std::string> requests;

 private:
  EFI_STATUS SendReceive(const EFI_HTTP_MESSAGE* asked, EFI_HTTP_MESSAGE* answer) {
    const std::string url = WideToAscii(asked->Data.Request->Url);
    std::string server;
    for (const auto& [name, value] : std::span(asked->Headers, asked->HeaderCount)) {
      if (std::string_view(name) == "HostIP") server = value;
    }
    requests.push_back(url + " at " + server);
    const Bytes body = url.ends_with(".idx") ? sim::TextBytes(
                                                   "<version> 2001\r\n<release-date> 16/03/2020\r\n"
                                                   "<path> \\pub\\board\\NEW.ZIP\r\n")
                                             : archive;
    answer->Data.Response->StatusCode = HTTP_STATUS_200_OK;
    answer->BodyLength = CopyBytes({static_cast<uint8_t*>(answer->Body), answer->BodyLength}, body);
    return EFI_SUCCESS;
  }

  sim::Interface<HTTPS_CLIENT_PROTOCOL> client_{{sim::kMethod<&RealNetworkTest::SendReceive>},
                                                this};
};

TEST_F(RealNetworkTest, AnUpdateComesFromTheServerOntoEveryUsbDriveThatHasRoomAndIntoTheChip) {
  sim::Drive& full = machine.AddUsbDrive();
  full.capacity = 0;
  OpenConnectionTypes();
  Click("DHCP");
  Click("Next");
  Answer("NEW.ZIP", "OK");
  Answer("Download successfully!", "Yes");
  Answer("Update successfully!", "Ok");
  EXPECT_TRUE(IsFlashed());

  EXPECT_EQ(card.tcpAccess.RemoteAddress, kServer);
  EXPECT_THAT(requests, ElementsAre("https://update.zelt.example/pub/ZELT/mb/idx/AM4/private/"
                                    "D450U-TALMOR.idx at 192.0.2.80",
                                    "https://update.zelt.example/pub/board/NEW.ZIP at 192.0.2.80"));
  EXPECT_EQ(usb.ReadFile(u"BOARD.CAP"), capsule);
  EXPECT_EQ(full.ReadFile(u"BOARD.CAP"), std::nullopt);
  EXPECT_EQ(full.OpenFiles(), 0u);
}

}  // namespace
