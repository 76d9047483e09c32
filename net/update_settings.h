// Where updates come from. These are build settings; see cmake/update_settings.cmake.
#pragma once

#include "platform/uefi/network.h"

extern const char kFirstUpdateHost[];
extern const char kSecondUpdateHost[];
extern const EFI_IPv4_ADDRESS kPublicDnsServer;
