// A concentrator's side of discovery and of the PPP session: Ethernet frames, each after its 16-bit
// length. An empty one stands for half a second. The board's carrier sees the frames too.
#include "board/network/pppoe_framing.h"
#include "net/pppoe/pppoe_client.h"
#include "platform/runtime/byte_reader.h"
#include "tests/fuzz/pool_watch.h"

namespace {

constexpr ETHERNET_ADDRESS kOwnMac{2, 0, 0, 0, 0, 1};
constexpr PPPOE_DATA kSession{true,   kOwnMac, {2, 0, 0, 0, 0, 0x99}, 0, 0x8864, 0x11, 0,
                              0x3412, 0x21};

EFI_STATUS CheckSentFrame(ByteView frame) {
  if (!PPPOE_Check_Frame(frame)) std::abort();
  return EFI_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PoolWatch watch;
  PPPOE_CONFIG_DATA config{.Login_Name = "user", .Login_Password = "secret"};
  PppoeClient client(kOwnMac, config, CheckSentFrame);
  client.StartDiscovery();
  for (ByteReader in({data, size}); !in.AtEnd();) {
    sim::Bytes frame = sim::ToBytes(in.Bytes(in.U16()));
    frame.empty() ? client.Tick() : client.Receive(frame);
    if (client.State() == PppoeState::Session) client.Link().Open();
    board::UnwrapIpFrame(kSession, frame);
  }
  client.PPPOETerminate();
  return 0;
}
