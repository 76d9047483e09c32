// Comparing and matching text without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  intptr_t (*StriColl)(Self* self, const char16_t* first, const char16_t* second);
  // The pattern may hold '*', '?', "[abc]" and "[a-z]".
  BOOLEAN (*MetaiMatch)(Self* self, const char16_t* text, const char16_t* pattern);
  void (*StrLwr)(Self* self, char16_t* text);
  void (*StrUpr)(Self* self, char16_t* text);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};

// The same members; SupportedLanguages holds RFC 4646 codes in place of ISO 639-2 ones.
struct EFI_UNICODE_COLLATION2_PROTOCOL : EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;
};
