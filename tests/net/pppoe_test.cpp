// PPPoE and PPP, frame by frame, with the test as the concentrator.
#include "net/ppp/md5.h"
#include "platform/protocols/pppoe_data.h"
#include "tests/net/network_test.h"

namespace {

const Bytes kUs = sim::ToBytes(sim::NetworkCard::kMac);
const Bytes kServer = Hex("02 00 00 00 00 99");
const Bytes kStranger = Hex("02 00 00 00 00 66");
const std::string kService = "0101 0004 42494f53";
const std::string kName = "0102 0002 4143";

std::string HostUniq(int count) { return AsciiPrint("0103 0004 %02x000000", count); }

Bytes Frame(const std::string& header, const Bytes& payload, const Bytes& from = kServer) {
  return Pack(kUs, from, Hex(header), BigEndian(payload.size()), payload);
}

// `head` is the protocol, the code and the identifier.
Bytes Ppp(const std::string& head, const Bytes& data) {
  return Pack(Hex(head), BigEndian(4 + data.size()), data);
}
Bytes Ppp(const std::string& head, const std::string& data = "") { return Ppp(head, Hex(data)); }

class PppoeTest : public NetworkTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(gNetPppoeProtocol.PPPOEInit(&gNetPppoeProtocol, card.Handle(), &context, &config),
              EFI_SUCCESS);
  }
  // The context is the caller's to free, as the update screens do.
  void TearDown() override {
    NetworkTest::TearDown();
    delete std::exchange(context, nullptr);
  }

  void BeginDiscovery() {
    Begin([this] { return gNetPppoeProtocol.Discovery(&gNetPppoeProtocol, context); });
  }

  // Up to our first LCP request, which has identifier 1.
  void BeginSession() {
    BeginDiscovery();
    Deliver(Frame("8863 11 07 0000", Hex(kService + kName + HostUniq(1))));
    Deliver(Frame("8863 11 65 1234", Hex(kService + HostUniq(2))));
    ASSERT_EQ(Finish(), EFI_SUCCESS);
    Begin(
        [this] { return gNetPppoeProtocol.Session(&gNetPppoeProtocol, context, &address, &dns); });
    const Bytes request = card.frames.back().bytes;
    magic = Bytes(request.end() - 4, request.end());
    EXPECT_EQ(request, Pack(kServer, kUs, Hex("8864 11 00 1234 0010"),
                            Ppp("c021 01 01", Pack(Hex("0104 05d4 0506"), magic))));
  }

  // Gives what we send once the link is open.
  std::vector<Bytes> OpenLink(const std::string& options) {
    BeginSession();
    EXPECT_THAT(Answers(Ppp("c021 01 07", options)), ElementsAre(Ppp("c021 02 07", options)));
    return Answers(Ppp("c021 02 01"));
  }

  // Our first request will have identifier `first`.
  void ObtainAddresses(int first) {
    const auto head = [first](int code, int later) {
      return AsciiPrint("8021 %02x %02x", code, first + later);
    };
    EXPECT_THAT(Answers(Ppp("8021 01 01", "0306 0a000063")),
                ElementsAre(Ppp("8021 02 01", "0306 0a000063"),
                            Ppp(head(1, 0), "0306 00000000 8106 00000000 8306 00000000")));
    EXPECT_THAT(Answers(Ppp(head(4, 0), "8306 00000000")),
                ElementsAre(Ppp(head(1, 1), "0306 00000000 8106 00000000")));
    const std::string granted = "0306 0a000007 8106 0a000001";
    EXPECT_THAT(Answers(Ppp(head(3, 1), granted)), ElementsAre(Ppp(head(1, 2), granted)));
    Answers(Ppp(head(2, 2), granted));
    ASSERT_EQ(Finish(), EFI_SUCCESS);
    EXPECT_EQ(address, Ip("10.0.0.7"));
    EXPECT_EQ(dns, Ip("10.0.0.1"));
  }

  // Both give what we send in return; Answers from the PPP protocol number on.
  std::vector<Bytes> Deliver(const Bytes& frame) {
    card.Deliver(frame);
    return SentWithin(10ms, 0);
  }
  std::vector<Bytes> Answers(const Bytes& packet) {
    card.Deliver(Frame("8864 11 00 1234", packet));
    return SentWithin(10ms);
  }
  std::vector<Bytes> SentWithin(sim::Duration span, size_t skipped = 20) {
    card.frames.clear();
    machine.RunFor(span);
    std::vector<Bytes> sent;
    for (const auto& [time, bytes] : card.frames)
      sent.emplace_back(bytes.begin() + skipped, bytes.end());
    return sent;
  }

  EFI_STATUS Finish(sim::Duration limit = 1s) {
    EXPECT_TRUE(machine.Finish(limit));
    return status_;
  }

  PPPOE_CONFIG_DATA config{.Login_Name = "u", .Login_Password = "s3cr3t"};
  PPPOE_CONTEXT* context = nullptr;
  Bytes magic;
  EFI_IPv4_ADDRESS address{}, dns{};

 private:
  // Unlike Start, this lets hardly any time pass.
  void Begin(std::function<EFI_STATUS()> call) {
    machine.Run([this, call] { status_ = call(); }, 5ms);
  }

  EFI_STATUS status_ = EFI_NOT_READY;
};

TEST_F(PppoeTest, SixRequestsEndTheSearchEvenWhenEachIsRefused) {
  card.onFrame = [this](const Bytes& padi) {
    card.Deliver(Frame("8863 11 07 0000", Hex("0201 0000" + kName + HostUniq(padi[32]))));
  };
  BeginDiscovery();
  EXPECT_EQ(Finish(3100ms), EFI_UNSUPPORTED);
  ASSERT_EQ(card.frames.size(), 6u);
  EXPECT_EQ(card.frames[0].bytes,
            Pack(Bytes(6, 0xFF), kUs, Hex("8863 11 09 0000 0010" + kService + HostUniq(1))));
  EXPECT_EQ(card.frames[5].time - card.frames[1].time, 2s);
  EXPECT_EQ(gNetPppoeProtocol.Session(&gNetPppoeProtocol, context, &address, &dns), EFI_NOT_READY);
  delete std::exchange(context, nullptr);
  EXPECT_EQ(card.LiveInstances(), 0u);
}

TEST_F(PppoeTest, OnlyAProperOfferIsTakenAndOnlyItsSenderIsHeard) {
  BeginDiscovery();
  const Bytes cookie = Pack(Hex("0104 0064"), Bytes(100, 0xCC));
  const Bytes offer = Pack(Hex("0101 0000" + kService + kName + HostUniq(1)), cookie);
  for (const Bytes& frame : {
           Frame("8863 11 07 0000", Hex(kService + kName)),
           Frame("8863 11 07 0000", Hex(kService + kName + "0103 0002 0100")),
           Frame("8863 11 07 0000", Hex(kService + kName + HostUniq(9))),
           Frame("8863 11 07 0000", Hex(kService + HostUniq(1))),
           Frame("8863 11 07 0000", Hex("0101 0000" + kName + HostUniq(1))),
           Frame("8863 11 07 0000", Pack(offer, Hex("0105 0009 00"))),
           Frame("8863 11 07 0001", offer),
           Frame("8863 21 07 0000", offer),
           Pack(kUs, kServer, Hex("8863 11 07 0000 ffff"), offer),
       }) {
    EXPECT_THAT(Deliver(frame), IsEmpty());
  }
  EXPECT_THAT(Deliver(Frame("8863 11 07 0000", offer)),
              ElementsAre(Pack(kServer, kUs, Hex("8863 11 19 0000 0078" + kService + HostUniq(2)),
                               cookie)));
  EXPECT_THAT(Deliver(Frame("8863 11 65 0001", Hex(kService + HostUniq(2)), kStranger)), IsEmpty());
  EXPECT_THAT(Deliver(Frame("8863 11 65 1234", Hex("0101 0001 58" + HostUniq(2)))),
              ElementsAre(Pack(kServer, kUs, Hex("8863 11 a7 1234 0000"))));
  EXPECT_EQ(Finish(), EFI_UNSUPPORTED);
}

TEST_F(PppoeTest, NullPointersAreRefused) {
  auto& pppoe = gNetPppoeProtocol;
  PPPOE_CONTEXT* other = nullptr;
  EXPECT_EQ(pppoe.PPPOEInit(&pppoe, card.Handle(), nullptr, &config), EFI_INVALID_PARAMETER);
  EXPECT_EQ(pppoe.PPPOEInit(&pppoe, card.Handle(), &other, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(pppoe.Discovery(&pppoe, nullptr), EFI_INVALID_PARAMETER);
  const std::tuple<PPPOE_CONTEXT*, EFI_IPv4_ADDRESS*, EFI_IPv4_ADDRESS*> sessions[] = {
      {nullptr, &address, &dns}, {context, nullptr, &dns}, {context, &address, nullptr}};
  for (const auto& [from, to, dnsTo] : sessions)
    EXPECT_EQ(pppoe.Session(&pppoe, from, to, dnsTo), EFI_INVALID_PARAMETER);
}

TEST_F(PppoeTest, PapOpensASessionAndStopEndsIt) {
  EXPECT_THAT(OpenLink("0104 05d4 0304 c023 0506 11223344"),
              ElementsAre(Ppp("c023 01 02", "01 75 06 733363723374")));
  Answers(Ppp("c023 03 01"));  // a refusal of some other request
  Answers(Ppp("c023 02 02"));
  ObtainAddresses(3);
  EXPECT_THAT(log, Not(HasSubstr("73 ")));
  EXPECT_THAT(log, Not(HasSubstr("s3cr3t")));

  const PPPOE_DATA* data = LocateProtocol<PPPOE_DATA>();
  ASSERT_TRUE(data);
  EXPECT_EQ(sim::ToBytes(BytesOf(*data)),
            Pack(Hex("01"), kUs, kServer, Hex("00 6488 11 00 1234 2100")));
  card.frames.clear();
  EXPECT_EQ(gNetPppoeProtocol.PPPOE_Stop(&gNetPppoeProtocol, context), EFI_SUCCESS);
  EXPECT_FALSE(data->Active);
  ASSERT_EQ(card.frames.size(), 1u);
  EXPECT_EQ(card.frames[0].bytes, Pack(kServer, kUs, Hex("8863 11 a7 1234 0000")));
  EXPECT_THAT(Answers(Ppp("c021 09 01", "00000000")), IsEmpty());
}

TEST_F(PppoeTest, ChapAnswersEveryChallengeWithoutDisturbingTheLink) {
  EXPECT_THAT(OpenLink("0305 c223 05"), IsEmpty());
  EXPECT_THAT(Answers(Ppp("c223 01 01", "10 0102")), IsEmpty());
  const Bytes challenge = Ppp("c223 01 09", Pack(Hex("18"), Bytes(24, 0xAB), TextBytes("peer")));
  const Bytes response = Ppp("c223 02 09", "10 df009ba463048707c4e958ea1b3ac3ae 75");
  EXPECT_THAT(Answers(challenge), ElementsAre(response));
  Answers(Ppp("c223 03 09"));
  ObtainAddresses(2);

  EXPECT_THAT(Answers(challenge), ElementsAre(response));
  Answers(Ppp("c223 03 09"));
  // Only an open IPCP meets a new request with one of its own.
  EXPECT_EQ(Answers(Ppp("8021 01 02")).size(), 2u);
}

TEST_F(PppoeTest, APeerMayDoWithoutALogin) {
  OpenLink("");
  ObtainAddresses(2);
}

class RefusedLoginTest : public PppoeTest,
                         public testing::WithParamInterface<std::pair<const char*, const char*>> {};

// The CHAP Failure, or the PAP Nak of our request.
TEST_P(RefusedLoginTest, IsReported) {
  const auto [options, refusal] = GetParam();
  OpenLink(options);
  Answers(Ppp(refusal));
  EXPECT_EQ(Finish(), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(LocateProtocol<PPPOE_DATA>());
}

INSTANTIATE_TEST_SUITE_P(PppoeTest, RefusedLoginTest,
                         testing::Values(std::pair{"0305 c223 05", "c223 04 01"},
                                         std::pair{"0304 c023", "c023 03 02"}));

TEST_F(PppoeTest, ARejectedAddressEndsTheSession) {
  OpenLink("");
  Answers(Ppp("8021 01 01"));
  Answers(Ppp("8021 04 02", "0306 00000000"));
  EXPECT_EQ(Finish(), EFI_UNSUPPORTED);
  EXPECT_THAT(log, HasSubstr("IPCP_FAIL\n"));
}

TEST_F(PppoeTest, OnlyTheConcentratorCanEndTheSession) {
  OpenLink("0304 c023");
  Deliver(Frame("8863 11 a7 1234", {}, kStranger));
  Deliver(Frame("8863 11 a7 4321", {}));
  EXPECT_FALSE(machine.Finish(1s));
  Deliver(Frame("8863 11 a7 1234", {}));
  EXPECT_EQ(Finish(), EFI_UNSUPPORTED);
}

TEST_F(PppoeTest, TheConcentratorsPadtTellsOtherDriversThatAnOpenSessionIsOver) {
  OpenLink("");
  ObtainAddresses(2);
  const PPPOE_DATA* data = LocateProtocol<PPPOE_DATA>();
  ASSERT_TRUE(data);
  Deliver(Frame("8863 11 a7 1234", {}, kStranger));
  EXPECT_TRUE(data->Active);
  Deliver(Frame("8863 11 a7 1234", {}));
  EXPECT_FALSE(data->Active);
}

TEST_F(PppoeTest, ASilentPeerIsAskedAgainAndThenGivenUp) {
  BeginSession();
  EXPECT_THAT(SentWithin(3100ms),
              ElementsAre(Ppp("c021 01 02", Pack(Hex("0104 05d4 0506"), magic))));
  EXPECT_EQ(Finish(30s), EFI_UNSUPPORTED);
  EXPECT_THAT(log, HasSubstr("LCP_FAIL\n"));
}

TEST_F(PppoeTest, OurRequestFollowsThePeersObjections) {
  BeginSession();
  EXPECT_THAT(Answers(Ppp("c021 03 55", "0104 0400")), IsEmpty());
  const std::vector<Bytes> next = Answers(Ppp("c021 03 01", "0104 2000 0506 01020304"));
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(Bytes(next[0].begin(), next[0].end() - 4), Hex("c021 01 02 000e 0104 05d4 0506"));
  EXPECT_NE(Bytes(next[0].end() - 4, next[0].end()), magic);
  EXPECT_THAT(Answers(Ppp("c021 04 02", "0506 01020304")),
              ElementsAre(Ppp("c021 01 03", "0104 05d4")));
  EXPECT_THAT(Answers(Ppp("c021 03 03", "0104 0400")), ElementsAre(Ppp("c021 01 04", "0104 0400")));
}

TEST_F(PppoeTest, ThePeersRequestsAreChecked) {
  BeginSession();
  EXPECT_THAT(Answers(Ppp("c021 01 01", "0304 c227 6302")),
              ElementsAre(Ppp("c021 03 01", "0304 c023")));
  EXPECT_THAT(Answers(Ppp("c021 01 02", "0305 c223 81")),
              ElementsAre(Ppp("c021 03 02", "0305 c223 05")));
  EXPECT_THAT(Answers(Ppp("c021 01 03", "0702 6302 0302 0103 05")),
              ElementsAre(Ppp("c021 04 03", "6302 0302 0103 05")));
  const std::vector<Bytes> looped = Answers(Ppp("c021 01 04", Pack(Hex("0506"), magic)));
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(looped[0][2], 3);
  EXPECT_NE(Bytes(looped[0].end() - 4, looped[0].end()), magic);

  // Each of these is answered with five bytes, more than a packet holds.
  Bytes many;
  for (int count = 0; count < 372; ++count) sim::Append(many, Hex("0304 c223"));
  EXPECT_EQ(Answers(Ppp("c021 01 05", many)).at(0).size(), 6u + 297 * 5);
}

TEST_F(PppoeTest, AnOpenLinkAnswersWhatIsSoundAndNothingElse) {
  OpenLink("0104 0010");
  for (const Bytes& packet :
       {Hex("c021 05 01 0400 00"), Hex("c021 05 01 0003"), Ppp("c021 09 01", "00"),
        Ppp("c021 01 01", "0100"), Ppp("8021 01 01", "6300"), Ppp("8021 01 01", "0303 0a"),
        Ppp("c023 01 01", "00 00"), Ppp("0021 45 00")}) {
    EXPECT_THAT(Answers(packet), IsEmpty());
  }
  const Bytes echo = Ppp("c021 09 21", "11223344 beef");
  EXPECT_THAT(Deliver(Frame("8864 11 00 1234", echo, kStranger)), IsEmpty());
  EXPECT_THAT(Deliver(Frame("8864 11 07 1234", echo)), IsEmpty());
  EXPECT_THAT(Answers(echo), ElementsAre(Ppp("c021 0a 21", Pack(magic, Hex("beef")))));
  // Every protocol that we do not speak is refused, whether or not its data reads as a packet.
  const std::pair<Bytes, Bytes> refused[] = {
      {Ppp("8057 01 22"), Ppp("c021 08 22", "8057 01 22 0004")},
      {Hex("8057 01 01 0400"), Ppp("c021 08 01", "8057 01 01 0400")},
      {Hex("0057 60 00 0000 0000"), Ppp("c021 08 00", "0057 60 00 0000 0000")},
      {Hex("0031 ab"), Ppp("c021 08 00", "0031 ab")},
  };
  for (const auto& [packet, answer] : refused) EXPECT_THAT(Answers(packet), ElementsAre(answer));
  EXPECT_THAT(Answers(Ppp("c021 63 23", Bytes(100, 7))),
              ElementsAre(Ppp("c021 07 23", "63 23 0068 0707070707070707")));
  EXPECT_THAT(Answers(Ppp("c021 07 24", "01 01 0004")), ElementsAre(Ppp("c021 05 02")));
}

TEST(Md5Test, MatchesTheRfcAndTheEdgesOfABlock) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(296, 'a'), "8eb00899fa05847c450e9d2c68e1bf59"},
  };
  for (const auto& [message, digest] : cases) {
    EXPECT_EQ(sim::ToBytes(Md5Hash(TextBytes(message))), Hex(digest)) << message.size();
  }
}

}  // namespace
