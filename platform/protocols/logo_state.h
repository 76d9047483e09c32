// Lets a driver that draws over the boot logo say so, for the boot graphics table.
#pragma once

#include "platform/uefi/types.h"

struct LogoStateProtocol {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  EFI_STATUS (*SetBootLogoNotDisplayed)();
};
