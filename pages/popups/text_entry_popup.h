#pragma once

#include <span>

#include "platform/uefi/hii.h"

// Waits for a line of text. The buffer gets it, cut to fit with its terminator, unless the user
// cancels. With a null handle the title and the prompt are the box's own.
void ShowGuiTextEntryBox(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID promptId,
                         std::span<char16_t> buffer);
