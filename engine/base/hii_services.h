// The firmware's HII services.
#pragma once

#include "platform/uefi/hii.h"
#include "platform/uefi/unicode_collation.h"

// All set once LocateHiiProtocols has succeeded, without which the driver does not start.
extern EFI_HII_FONT_PROTOCOL* gHiiFont;
extern EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
extern EFI_HII_STRING_PROTOCOL* gHiiString;
extern EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;

// The driver's own package list, which holds its strings.
extern EFI_HII_HANDLE gHiiHandle;

EFI_STATUS LocateHiiProtocols();

// Null when the firmware has neither version of the protocol.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();
