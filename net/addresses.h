// The addresses that the update screens and the protocols pass to each other.
#pragma once

#include "platform/uefi/network.h"

// Written by the screens before DNSInit.
inline EFI_IPv4_ADDRESS gNetDnsServerAddress;
inline EFI_IPv4_ADDRESS gNetStationAddress;

// The last gateway that DNSConnect met; HTTPInit passes it on to the board.
inline EFI_IPv4_ADDRESS gNetGateway;

// The result of the last good lookup, and so the server of every transfer.
inline EFI_IPv4_ADDRESS gNetResolvedAddress;
