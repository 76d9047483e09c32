// Turns the Ethernet frames of an IP stack into those of a PPPoE session, and back.
#pragma once

#include "platform/protocols/pppoe_data.h"
#include "platform/runtime/buffer.h"

namespace board {

constexpr uint16_t kIpv4Type = 0x0800;
constexpr uint16_t kArpType = 0x0806;

// The session frame for an IP packet. Empty when the packet is too long, or without memory.
Buffer WrapIpPacket(const PPPOE_DATA& session, ByteView packet);

// Makes a plain IP frame of one that carries IP over this session, in place, and gives its new
// size. Any other frame is left alone, and gives 0.
size_t UnwrapIpFrame(const PPPOE_DATA& session, ByteSpan frame);

// Every address lies behind the concentrator: the frame that says so to an ARP request. Empty for
// other ARP packets, and when the stack only checks that its own address is free.
Buffer AnswerArpRequest(const PPPOE_DATA& session, ByteView packet);

}  // namespace board
