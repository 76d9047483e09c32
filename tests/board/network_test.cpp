// The parts of the board's network code that need no network: HTTP messages, PPPoE framing and
// the fixed addresses.

#include "tests/net/network_test.h"
#include "board/network/http_messages.h"
#include "board/network/ip_configuration.h"
#include "board/network/pppoe_framing.h"
#include "platform/protocols/https_client.h"
#include "platform/uefi/tcp4.h"

namespace {

using BoardNetworkTest = sim::FirmwareTest;

TEST_F(BoardNetworkTest, APathCannotEndTheRequestLine) {
  EFI_HTTP_REQUEST_DATA get{HttpMethodGet, u"https://host.example/a b\r\nX: y"};
  EFI_HTTP_HEADER headers[] = {
      {"HostIP", "192.0.2.80"}, {"Accept-Encoding", "gzip"}, {"Host", "host.example"}};
  const auto request = board::FormatRequest({{.Request = &get}, std::size(headers), headers});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->text, "GET /a%20b%0D%0AX:%20y HTTP/1.1\r\nHost: host.example\r\n\r\n");
  EXPECT_EQ(request->hostName, "host.example");
  EXPECT_EQ(request->server, Ip("192.0.2.80"));
}

TEST_F(BoardNetworkTest, OnlyAWholeBodyIsDelivered) {
  const std::pair<std::string, EFI_STATUS> cases[] = {
      {"content-length:5 \r\n\r\nhello", EFI_SUCCESS},
      {"Transfer-Encoding: chunked\r\n\r\n2;x\r\nhe\r\n3\r\nllo\r\n0\r\n\r\n", EFI_SUCCESS},
      {"Transfer-Encoding: chunked\r\n\r\n2\r\nhe\r\n", EFI_END_OF_FILE},
      {"Content-Length: 6\r\n\r\nhello", EFI_END_OF_FILE},
      {"Content-Length: 9\r\n\r\nhello you", EFI_BUFFER_TOO_SMALL},
      {"Server: none\r\n\r\nhello", EFI_PROTOCOL_ERROR},
  };
  for (const auto& [rest, expected] : cases) {
    const Bytes wire = TextBytes("HTTP/1.1 200 OK\r\n" + rest);
    size_t sent = 0;
    const auto byteByByte = [&](ByteView& bytes) {
      if (sent == wire.size()) return EFI_END_OF_FILE;
      bytes = ByteView(wire).subspan(sent++, 1);
      return EFI_SUCCESS;
    };
    char body[8];
    EFI_HTTP_RESPONSE_DATA answer{};
    EFI_HTTP_MESSAGE response{{.Response = &answer}, 0, nullptr, sizeof(body), body};
    DOWNLOAD_PROGRESS_PROTOCOL progress{};
    EXPECT_EQ(board::ReadResponse(byteByByte, response, progress), expected) << rest;
    if (expected == EFI_SUCCESS) {
      EXPECT_EQ(std::string(body, response.BodyLength), "hello");
    }
  }
}

TEST_F(BoardNetworkTest, AConnectionOverPppoeLearnsTheSmallerSegmentSize) {
  const PPPOE_DATA session{true, {2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 9}, 0, 0x8864, 0x11, 0, 0x3412,
                           0x21};
  const std::string syn =
      "4500002c 00000000 4006 0000 0a000007 c0000250 040001bb 0000000000000000 6002 ffff";
  const Bytes offered = Hex(syn + "1000 0000 0204 05b4"),
              clamped = Hex(syn + "1008 0000 0204 05ac");
  EXPECT_EQ(sim::ToBytes(board::WrapIpPacket(session, offered).View()),
            Pack(Hex("020000000009 020000000001 8864 1100 1234 002e 0021"), clamped));

  Bytes frame = Pack(Hex("020000000001 020000000009 8864 1100 1234 002d 21"), offered);
  frame.resize(board::UnwrapIpFrame(session, frame));
  EXPECT_EQ(frame, Pack(Hex("020000000001 020000000009 0800"), clamped));
  Bytes foreign = Pack(Hex("020000000001 020000000009 8864 1100 4321 002d 21"), offered);
  EXPECT_EQ(board::UnwrapIpFrame(session, foreign), 0u);
}

// Addresses set while the network devices cannot be searched are refused, and the last ones stay.
TEST_F(BoardNetworkTest, FixedAddressesNeedTheDevicesToBeSearched) {
  ASSERT_EQ(board::StartIpConfiguration(), EFI_SUCCESS);
  auto* config = LocateProtocol<IP_CONFIG_PROTOCOL>();
  ASSERT_NE(config, nullptr);
  size_t port = IP_CONFIG_PROTOCOL::kAnyPort;
  ASSERT_EQ(config->Configure(IP_CONFIG_PROTOCOL::kFixedAddresses, &port, u"10.0.0.7", u"255.0.0.0",
                              u"10.0.0.1", false, nullptr),
            EFI_SUCCESS);

  machine.handles.RefuseSearch(EFI_TCP4_PROTOCOL::kServiceGuid);
  EXPECT_EQ(config->Configure(IP_CONFIG_PROTOCOL::kFixedAddresses, &port, u"10.0.0.8", u"255.0.0.0",
                              u"10.0.0.1", false, nullptr),
            EFI_OUT_OF_RESOURCES);
  ASSERT_TRUE(board::GetIpSettings());
  EXPECT_EQ(board::GetIpSettings()->station, Ip("10.0.0.7"));
}

}  // namespace
