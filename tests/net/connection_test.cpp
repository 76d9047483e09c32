// From the cable to the update server's door: DHCP, DNS and the TCP probe.
#include "platform/protocols/https_client.h"
#include "tests/net/network_test.h"

namespace {

using ConnectionTest = NetworkTest;

TEST_F(ConnectionTest, LongMessagesEndInANotice) {
  NetDebugPrint("%a", std::string(2006, 'x'));
  EXPECT_EQ(std::exchange(log, {}), std::string(2006, 'x'));
  NetDebugPrint("%a", std::string(2007, 'x'));
  EXPECT_EQ(log, std::string(1978, 'x') + "... DEBUG BUFFER OVERFLOW!!!\n");
}

TEST_F(ConnectionTest, DhcpGivesADefaultRouteOrAnError) {
  ROUTE_TABLE link{};
  const auto start = [&] {
    return Call(gNetCableProtocol, &NET_CABLE_PROTOCOL::Start, card.Handle(), &link);
  };
  const size_t events = machine.events.LiveEvents();
  EXPECT_EQ(start(), EFI_TIMEOUT);
  EXPECT_TRUE(waited >= 10s && waited <= 11500ms);
  machine.rtc.broken = true;
  EXPECT_EQ(start(), EFI_TIMEOUT);
  EXPECT_TRUE(waited >= 10s && waited <= 11500ms);
  machine.rtc.broken = false;
  card.lease.emplace();
  EXPECT_EQ(start(), EFI_NO_MAPPING);
  EXPECT_EQ(link.RouteCount, 0u);

  card.lease = {Ip("10.0.0.7"), Ip("255.0.0.0"), Ip("10.0.0.1")};
  ASSERT_EQ(start(), EFI_SUCCESS);
  EXPECT_EQ(card.dhcpOptions, Hex("37 03 01 03 06"));
  EXPECT_EQ(sim::ToBytes(&link, 12), Hex("0a000007 ff000000 01000000"));
  EXPECT_EQ(sim::ToBytes(link.Routes, 12), Hex("00000000 00000000 0a000001"));
  EXPECT_EQ(card.LiveInstances(), 0u);
  EXPECT_EQ(machine.events.LiveEvents(), events);
}

class DnsTest : public NetworkTest {
 protected:
  void SetUp() override {
    gNetStationAddress = Ip("10.0.0.7");
    gNetDnsServerAddress = Ip("10.0.0.53");
    ROUTE_ENTRY routes[] = {{.GatewayAddress = Ip("10.0.0.1")}, {}};
    const ROUTE_TABLE table{.RouteCount = 2, .Routes = routes};
    ASSERT_EQ(gNetDnsProtocol.DNSInit(&gNetDnsProtocol, &context, Ip("255.0.0.0")), EFI_SUCCESS);
    ASSERT_EQ(gNetDnsProtocol.DNSConnect(&gNetDnsProtocol, card.Handle(), &table, context),
              EFI_SUCCESS);
  }

  // `answer` is what follows the query's own identifier.
  EFI_STATUS LookUp(const std::string& answer, const char* name = "a.bc") {
    card.dnsServer = [&](const Bytes& sent) {
      query = sent;
      return Pack(sent[0], sent[1], Hex(answer));
    };
    gNetResolvedAddress = {};
    return Call(gNetDnsProtocol, &NET_DNS_PROTOCOL::GetIPbyName, context, name);
  }

  DNS_CONTEXT* context = nullptr;
  Bytes query;
  const std::string kQuestion = "01 61 02 6263 00 0001 0001";
  const std::string kHeader = "8180 0001 0002 0000 0000";
  const std::string kAddress = "c00c 0001 0001 00000000 0004 c0000250";
};

TEST_F(DnsTest, FindsTheAddressBehindAnAliasWithAFullName) {
  const std::string alias = "01 61 02 6263 00 0005 0001 00000000 00c8" + std::string(400, '0');
  EXPECT_EQ(LookUp(kHeader + kQuestion + alias + kAddress), EFI_SUCCESS);
  EXPECT_EQ(gNetResolvedAddress, Ip("192.0.2.80"));
  EXPECT_EQ(Bytes(query.begin() + 2, query.end()), Hex("0100 0001 0000 0000 0000" + kQuestion));
  EXPECT_EQ(card.udpConfig.RemoteAddress, Ip("10.0.0.53"));
  EXPECT_THAT(card.gateways, ElementsAre(Ip("10.0.0.1")));
  EXPECT_EQ(gNetGateway, Ip("10.0.0.1"));
  delete context;
  EXPECT_EQ(card.LiveInstances(), 0u);
}

TEST_F(DnsTest, RefusesWhatDoesNotAnswerTheQuery) {
  const std::pair<std::string, const char*> cases[] = {
      {"8180 00", "Transaction ID wrong!"},
      {"0180 0001 0001 0000 0000" + kQuestion + kAddress, "not standard query!"},
      {"8100 0001 0001 0000 0000" + kQuestion + kAddress, "not standard query!"},
      {"8180 0101 0001 0000 0000" + kQuestion + kAddress, "question count wrong!"},
      {kHeader + "01 61 02 6263 01 64 00 0001 0001" + kAddress, "question query wrong!"},
      {kHeader + "01 61 02 6263 00 001c 0001" + kAddress, "Not Type A,Class IN!"},
      {kHeader + kQuestion + "c00c 0005 0001 00000000 0002 c00c", "no IP answer!"},
      {kHeader + kQuestion + "c00c 0101 0001 00000000 0004 c0000250", "no IP answer!"},
      {kHeader + kQuestion + "c00c 0001 0001 00000000 0005 00c0000250", "no IP answer!"},
      {kHeader + kQuestion + "c00c 0001 0001 00000000 0004 c00002", "no IP answer!"},
  };
  for (const auto& [answer, reason] : cases) {
    SCOPED_TRACE(answer);
    log.clear();
    EXPECT_EQ(LookUp(answer), kDnsAnswerRefused);
    EXPECT_THAT(log, HasSubstr(reason));
    EXPECT_TRUE(gNetResolvedAddress.IsZero());
  }
  EXPECT_EQ(LookUp("", std::string(31, 'a').c_str()), EFI_INVALID_PARAMETER);
}

TEST_F(DnsTest, ASilentServerLeavesNothingBehindForTheRetry) {
  const size_t events = machine.events.LiveEvents();
  EXPECT_EQ(Call(gNetDnsProtocol, &NET_DNS_PROTOCOL::DNS_GetIdxIPbyName, context), EFI_TIMEOUT);
  EXPECT_TRUE(waited >= 10s && waited < 10100ms);
  EXPECT_FALSE(card.IsAwaitingDatagram());
  EXPECT_EQ(machine.events.LiveEvents(), events);
  EXPECT_EQ(LookUp(kHeader + kQuestion + kAddress), EFI_SUCCESS);
}

TEST_F(ConnectionTest, TheServerMustAcceptAConnectionOnPort80) {
  auto& http = gNetHttpProtocol;
  gNetResolvedAddress = Ip("192.0.2.80");
  ASSERT_EQ(http.HTTPInit(&http, &http.Context, Ip("10.0.0.7"), Ip("255.0.0.0")), EFI_SUCCESS);
  const auto connect = [&](EFI_HANDLE device) {
    return Call(http, &NET_HTTP_PROTOCOL::HTTPConnect, device, nullptr, http.Context);
  };
  EXPECT_EQ(connect(nullptr), EFI_ABORTED);
  card.connectStatus = EFI_TIMEOUT;
  EXPECT_EQ(connect(card.Handle()), EFI_TIMEOUT);
  card.connectStatus = EFI_SUCCESS;
  EXPECT_EQ(connect(card.Handle()), EFI_SUCCESS);
  EXPECT_EQ(card.tcpAccess.RemoteAddress, Ip("192.0.2.80"));
  EXPECT_EQ(card.tcpAccess.RemotePort, 80);
  EXPECT_EQ(Call(http, &NET_HTTP_PROTOCOL::HTTPDisconnect, http.Context), EFI_SUCCESS);
  EXPECT_EQ(card.LiveInstances(), 0u);
}

// Another driver's null out-parameter, context or text is refused, not written through or read,
// and nothing is allocated for it.
TEST_F(ConnectionTest, MembersRefuseNullPointers) {
  auto& dns = gNetDnsProtocol;
  auto& http = gNetHttpProtocol;
  auto& download = gNetDownloadProtocol;
  DOWNLOAD_PROGRESS_PROTOCOL progress{.Total = 8, .Received = 2};
  machine.handles.Install(&progress);
  DNS_CONTEXT* dnsContext = nullptr;
  HTTP_CONTEXT* httpContext = nullptr;
  ASSERT_EQ(dns.DNSInit(&dns, &dnsContext, Ip("255.0.0.0")), EFI_SUCCESS);
  ASSERT_EQ(http.HTTPInit(&http, &httpContext, Ip("10.0.0.7"), Ip("255.0.0.0")), EFI_SUCCESS);
  download.Context = httpContext;
  uint64_t total = 0, received = 0;
  EFI_IPv4_ADDRESS address{};
  EFI_HANDLE device = card.Handle();

  const std::pair<const char*, std::function<EFI_STATUS()>> calls[] = {
      {"Download_File, host",
       [&] { return download.Download_File(&download, nullptr, "/a.zip", false, false, {}, {}); }},
      {"progress, total",
       [&] { return download.DownloadFileProgress(&download, nullptr, &received); }},
      {"progress, received",
       [&] { return download.DownloadFileProgress(&download, &total, nullptr); }},
      {"HTTPConnect", [&] { return http.HTTPConnect(&http, device, nullptr, nullptr); }},
      {"HTTPGetIdx, context",
       [&] { return http.HTTPGetIdx(&http, nullptr, "host.example", "/i"); }},
      {"HTTPGetIdx, host", [&] { return http.HTTPGetIdx(&http, httpContext, nullptr, "/i"); }},
      {"HTTPGetIdx, path",
       [&] { return http.HTTPGetIdx(&http, httpContext, "host.example", nullptr); }},
      {"HTTPDisconnect", [&] { return http.HTTPDisconnect(&http, nullptr); }},
      {"DNSConnect", [&] { return dns.DNSConnect(&dns, device, nullptr, nullptr); }},
      {"GetIPbyName, context", [&] { return dns.GetIPbyName(&dns, nullptr, "a.bc"); }},
      {"GetIPbyName, name", [&] { return dns.GetIPbyName(&dns, dnsContext, nullptr); }},
      {"DNS_GetIdxIPbyName", [&] { return dns.DNS_GetIdxIPbyName(&dns, nullptr); }},
      {"DNSInit", [&] { return dns.DNSInit(&dns, nullptr, Ip("255.0.0.0")); }},
      {"HTTPInit", [&] { return http.HTTPInit(&http, nullptr, Ip("10.0.0.7"), Ip("255.0.0.0")); }},
      {"StrToIPv4Address", [&] { return http.StrToIPv4Address(nullptr, &address); }},
  };
  const size_t mark = machine.pool.Mark();
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), EFI_INVALID_PARAMETER) << name;
  EXPECT_EQ(machine.pool.Mark(), mark);
  EXPECT_TRUE(address.IsZero());
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(received, 0u);
  EXPECT_EQ(card.LiveInstances(), 0u);

  EXPECT_EQ(download.DownloadFileProgress(&download, &total, &received), EFI_SUCCESS);
  EXPECT_EQ(std::pair(total, received), std::pair(uint64_t{8}, uint64_t{2}));
  delete dnsContext;
  delete httpContext;
}

TEST_F(ConnectionTest, OnlyAValidAddressTextIsStored) {
  EFI_IPv4_ADDRESS address{};
  for (const char16_t* text :
       {u" 10.0.0.1 ", u"192.168.1.256", u"1.2.3", u"1.2.3.4x", u"1..2.3", u""}) {
    EXPECT_EQ(gNetHttpProtocol.StrToIPv4Address(text, &address), EFI_SUCCESS);
    EXPECT_EQ(sim::ToBytes(address.Addr), Hex("0a000001"));
  }
}

}  // namespace
