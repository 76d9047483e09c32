#include "pages/internet_update/update_connection.h"

#include "platform/protocols/setup_variables.h"
#include "tests/pages/internet_update/scripted_network.h"
#include "tests/sim/fixture.h"

namespace {

using enum ConnectionResult;
using testing::EndsWith;

class UpdateConnectionTest : public sim::FirmwareTest {
 protected:
  ConnectionResult Connect(ConnectionType type) {
    network.calls.clear();
    const FIXED_ADDRESSES addresses{
        {{1, 1, 1, 5}}, {{255, 0, 0, 0}}, {{1, 1, 1, 1}}, {{9, 9, 9, 9}}};
    return connection.ConnectNetwork({type, u"ann", u"secret", addresses});
  }

  ScriptedNetwork network;
  CUpdateConnection& connection = GetUpdateConnection();
};

TEST_F(UpdateConnectionTest, TheSecondDeviceServesEveryLaterStepWhenTheFirstFails) {
  network.AddDevices(2);
  network.results["Start"] = {EFI_TIMEOUT};
  EXPECT_EQ(Connect(ConnectionType::Cable), Success);
  EXPECT_EQ(network.calls, "Start(0) Start(1) Lookup(192.0.2.53) Connect(1 from 10.0.2.15) ");

  network.results["Session"] = {EFI_INVALID_PARAMETER};
  EXPECT_EQ(Connect(ConnectionType::Pppoe), Success);
  EXPECT_THAT(network.calls, EndsWith("Session() PPPOEInit(1) Discovery() Session() "
                                      "Lookup(10.0.0.1) Connect(1 from 10.0.0.7) "));
  EXPECT_EQ(network.login, "ann:secret");

  network.results["Lookup"] = {kDnsAnswerRefused};
  EXPECT_EQ(Connect(ConnectionType::Fixed), Success);
  EXPECT_EQ(network.calls, "Lookup(9.9.9.9) Lookup(9.9.9.9) Connect(1 from 1.1.1.5 via 1.1.1.1) ");
}

TEST_F(UpdateConnectionTest, OnlyAFailureBehindTheLinkDropsIt) {
  EXPECT_EQ(Connect(ConnectionType::Cable), NoLink);
  EXPECT_EQ(Connect(ConnectionType::Fixed), NoLink);
  network.AddDevices(1);
  network.results["Discovery"] = {EFI_UNSUPPORTED};
  EXPECT_EQ(Connect(ConnectionType::Pppoe), NoLink);
  EXPECT_EQ(network.calls, "PPPOEInit(0) Discovery() ");

  network.results["Lookup"] = {EFI_TIMEOUT, EFI_TIMEOUT, EFI_TIMEOUT};
  EXPECT_EQ(Connect(ConnectionType::Pppoe), NoServer);
  EXPECT_THAT(network.calls,
              EndsWith("Lookup(10.0.0.1) Lookup(192.0.2.53) Lookup(192.0.2.53) PPPOE_Stop() "));
  EXPECT_FALSE(connection.IsConnected());
}

TEST_F(UpdateConnectionTest, OffersOnlyANewerFileWithAUsablePath) {
  network.AddDevices(1);
  const std::pair<std::vector<IDX_RECORD>, ConnectionResult> cases[] = {
      {{}, NoIndex},
      {{{.Version = 4024}}, NoIndex},
      {{{.Name = u"a.zip", .Version = 2001, .ROMPath = std::u16string(94, u'p')}}, NoIndex},
      {{{.Name = u"a.zip", .Version = 1814, .ROMPath = u"\\p"}}, UpToDate},
      {{{.Name = u"a.zip", .Version = 1815, .ROMPath = u"\\p\\q"}}, Success},
  };
  for (const auto& [index, expected] : cases) {
    network.index = index;
    ASSERT_EQ(Connect(ConnectionType::Cable), Success);
    EXPECT_EQ(connection.FetchUpdateIndex(), expected);
    EXPECT_EQ(connection.IsConnected(), expected != NoIndex);
  }
  ByteView image;
  EXPECT_EQ(connection.Download(image), Success);
  EXPECT_THAT(network.calls, EndsWith("Index(update.zelt.example/pub/ZELT/mb/idx/AM4/private/"
                                      "D450U-TALMOR.idx) Download(/p/q/a.zip) "));

  // A file at the server's root has an empty folder.
  network.index = {{.Name = u"NEW.ZIP", .Version = 1815}};
  EXPECT_EQ(connection.FetchUpdateIndex(), Success);
  EXPECT_EQ(connection.Download(image), Success);
  EXPECT_THAT(network.calls, EndsWith("Download(/NEW.ZIP) "));

  machine.variables.Set(u"FTMActiveFlag", ZELT_VARIABLE_GUID, {0});
  connection.FetchUpdateIndex();
  EXPECT_THAT(network.calls,
              EndsWith("Index(mirror.zelt.example/pub/ZELT/mb/idx/Z2/D450U-TALMOR.idx) "));
}

}  // namespace
