// The HII string protocol.
#pragma once

#include "tests/sim/hii/hii_database.h"

namespace sim {

// Holds no strings of its own. It edits the tables inside the database, so a change shows in the
// next export.
class HiiStrings : Pinned {
 public:
  HiiStrings(Handles& handles, HiiDatabase& database);

 private:
  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                       const char16_t* languageName, const char16_t* text,
                       const EFI_FONT_INFO* font);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                       char16_t* text, size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                       const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size);

  // Has to outlive this object, as each call looks its list up here.
  HiiDatabase& database_;
  // Carries the pointer back to this object.
  Interface<EFI_HII_STRING_PROTOCOL> protocol_;
};

}  // namespace sim
