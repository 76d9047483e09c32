#include "board/network/pppoe_carrier.h"

#include <algorithm>
#include <vector>

#include "board/network/pppoe_framing.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/ethernet.h"
#include "platform/uefi/events.h"

namespace board {
namespace {

using Card = EFI_SIMPLE_NETWORK_PROTOCOL;

// A caller lends its frame until GetStatus hands it back.
struct LENT_FRAME {
  void* original;
  Buffer substitute;  // what the card was given; empty when the frame never left
};

struct CARRIER {
  Card* card;
  Card members;  // the card's own
  std::vector<LENT_FRAME> lent;
  Buffer arpReply;
};

const PPPOE_DATA* gSession;
std::vector<CARRIER> gCarriers;

CARRIER& CarrierOf(const Card* card) { return *std::ranges::find(gCarriers, card, &CARRIER::card); }

bool IsCarrying(const Card& card) {
  return gSession->Active &&
         ToEthernetAddress(card.Mode->CurrentAddress) == gSession->ClientAddress;
}

EFI_STATUS Transmit(Card* card, size_t headerSize, size_t size, void* frame,
                    EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* givenType) {
  CARRIER& carrier = CarrierOf(card);
  ByteReader in({static_cast<const uint8_t*>(frame), size});
  in.Skip(2 * sizeof(ETHERNET_ADDRESS));
  const uint16_t ownType = in.U16Be();
  const uint16_t type = headerSize != 0 && givenType ? *givenType : ownType;
  if (!IsCarrying(*card) || (type != kIpv4Type && type != kArpType)) {
    return carrier.members.Transmit(card, headerSize, size, frame, source, destination, givenType);
  }

  Buffer wrapped;
  if (type == kArpType) {
    carrier.arpReply = AnswerArpRequest(*gSession, in.Rest());
  } else {
    wrapped = WrapIpPacket(*gSession, in.Rest());
    if (!wrapped) return EFI_BAD_BUFFER_SIZE;
    const EFI_STATUS status = carrier.members.Transmit(card, 0, wrapped.size(), wrapped.data(),
                                                       nullptr, nullptr, nullptr);
    if (IsError(status)) return status;
  }
  carrier.lent.push_back({frame, std::move(wrapped)});
  return EFI_SUCCESS;
}

EFI_STATUS GetStatus(Card* card, uint32_t* interruptStatus, void** sentBuffer) {
  CARRIER& carrier = CarrierOf(card);
  const EFI_STATUS status = carrier.members.GetStatus(card, interruptStatus, sentBuffer);
  if (IsError(status) || !sentBuffer) return status;
  // When the card has nothing to hand back, this finds a frame that never left.
  const auto lent = std::ranges::find_if(carrier.lent, [&](const LENT_FRAME& frame) {
    return frame.substitute.data() == *sentBuffer;
  });
  if (lent != carrier.lent.end()) {
    *sentBuffer = lent->original;
    carrier.lent.erase(lent);
  }
  return status;
}

EFI_STATUS Receive(Card* card, size_t* headerSize, size_t* size, void* buffer,
                   EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type) {
  CARRIER& carrier = CarrierOf(card);
  auto* const bytes = static_cast<uint8_t*>(buffer);
  if (carrier.arpReply && carrier.arpReply.size() <= *size) {
    *size = CopyBytes({bytes, *size}, std::exchange(carrier.arpReply, {}).View());
    if (headerSize) *headerSize = kEthernetHeaderSize;
    if (source) CopyBytes(source->Addr, gSession->ServerAddress);
    if (destination) CopyBytes(destination->Addr, gSession->ClientAddress);
    if (type) *type = kArpType;
    return EFI_SUCCESS;
  }

  const EFI_STATUS status =
      carrier.members.Receive(card, headerSize, size, buffer, source, destination, type);
  if (IsError(status) || !IsCarrying(*card)) return status;
  if (const size_t unwrapped = UnwrapIpFrame(*gSession, {bytes, *size})) {
    *size = unwrapped;
    if (type) *type = kIpv4Type;
  }
  return status;
}

void OnSessionPublished(EFI_EVENT, void*) {
  const PPPOE_DATA* session = LocateProtocol<PPPOE_DATA>();
  if (!session || std::exchange(gSession, session)) return;
  for (EFI_HANDLE device : LocateHandles<Card>()) {
    Card* const card = HandleProtocol<Card>(device);
    if (card->Transmit == Transmit) continue;  // one card can show on several handles
    gCarriers.push_back({card, *card});
    card->Transmit = Transmit;
    card->GetStatus = GetStatus;
    card->Receive = Receive;
  }
}

}  // namespace

EFI_STATUS StartPppoeCarrier() {
  EFI_EVENT event = nullptr;
  return WatchProtocol(event, PPPOE_DATA::kGuid, OnSessionPublished);
}

}  // namespace board
