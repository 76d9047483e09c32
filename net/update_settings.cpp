#include "net/update_settings.h"

const char kFirstUpdateHost[] = ZELT_FIRST_UPDATE_HOST;
const char kSecondUpdateHost[] = ZELT_SECOND_UPDATE_HOST;
const EFI_IPv4_ADDRESS kPublicDnsServer{{ZELT_PUBLIC_DNS_BYTES}};
