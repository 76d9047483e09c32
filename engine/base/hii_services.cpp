#include "engine/base/hii_services.h"

#include "platform/uefi/services.h"

EFI_HII_FONT_PROTOCOL* gHiiFont;
EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
EFI_HII_STRING_PROTOCOL* gHiiString;
EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;
EFI_HII_HANDLE gHiiHandle;

EFI_STATUS LocateHiiProtocols() {
  gHiiFont = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  gHiiDatabase = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  gHiiString = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!gHiiConfigRouting) gHiiConfigRouting = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return gHiiFont && gHiiDatabase && gHiiString && gHiiConfigRouting ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  if (auto* collation = LocateProtocol<EFI_UNICODE_COLLATION2_PROTOCOL>()) return collation;
  return LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
}
