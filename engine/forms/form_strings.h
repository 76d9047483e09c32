// Measuring and changing the strings that forms show.
#pragma once

#include <string_view>

#include "platform/uefi/hii.h"

// Text columns; 0 for a missing string.
size_t GetStringColumns(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id);
size_t GetStringMaxLineColumns(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id);

// Sets the string in every language of the language table. Id 0 creates it. Returns the id.
EFI_STRING_ID UpdateHiiStringAllLanguages(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id,
                                          std::u16string_view text);
