// The network stack as the update screens see it.
//
// Contexts belong to the caller. `delete` gives back all that one holds and ends its connection;
// do that before making the next of its kind.
#pragma once

#include "net/addresses.h"
#include "net/debug_print.h"
#include "net/dns/resolver.h"
#include "net/http/http_context.h"
#include "net/pppoe/pppoe_context.h"
#include "net/update_settings.h"
#include "platform/protocols/network_update.h"

extern NET_CABLE_PROTOCOL gNetCableProtocol;
extern NET_PPPOE_PROTOCOL gNetPppoeProtocol;
extern NET_DNS_PROTOCOL gNetDnsProtocol;
extern NET_HTTP_PROTOCOL gNetHttpProtocol;
extern NET_DOWNLOAD_PROTOCOL gNetDownloadProtocol;
