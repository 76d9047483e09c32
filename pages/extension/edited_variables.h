#pragma once

#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// The bytes of a variable as setup is editing them: what is written here is shown, and saved.
// Empty when there is no such variable, or setup is not running.
ByteSpan FindSetupVariable(std::u16string_view name, const EFI_GUID& guid);

// `Setup` itself.
ByteSpan GetEditedSetup();

// One of its bytes; 0 when it is missing.
uint8_t GetSetupByte(size_t offset);
