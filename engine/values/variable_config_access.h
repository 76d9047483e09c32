#pragma once

#include "platform/uefi/hii.h"

// Config Access for forms whose varstores are plain UEFI variables of the same GUID and name.
extern const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess;
