// A standard query for one IPv4 address, and its answer (RFC 1035).
#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/packet_writer.h"
#include "platform/uefi/network.h"

constexpr size_t kMaxDnsQuerySize = 128;

using DnsQuery = PacketWriter<kMaxDnsQuerySize>;

// Nothing for a name that is too long, or has an empty label or one of more than 30 characters.
std::optional<DnsQuery> BuildDnsQuery(uint16_t id, std::string_view hostName);

// The first address in the answer to this query. A refusal is logged with its reason.
std::optional<EFI_IPv4_ADDRESS> DNSCheckAnswer(const DnsQuery& query, ByteView answer);
