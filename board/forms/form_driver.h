// What every driver with forms has: a handle with a device path and Config Access, and its
// packages in the HII database.
#pragma once

#include <string>

#include "board/forms/text_ids.h"
#include "platform/runtime/ascii_print.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/hii.h"

namespace board {

std::u16string Widen(std::string_view latin1);

class FormDriver {
 public:
  EFI_STATUS Start(ByteView packageList, EFI_HII_CONFIG_ACCESS_PROTOCOL* access);

  // Replaces the forms by those of another package list, and keeps the strings.
  EFI_STATUS ReplaceForms(ByteView packageList) const;

  // In every language. The text is Latin-1, in the dialect of AsciiPrint.
  template <typename... Arguments>
  void PrintText(FormText id, std::string_view format, const Arguments&... arguments) const {
    SetText(id, Widen(AsciiPrint(format, arguments...)));
  }
  void SetText(FormText id, const std::u16string& text) const;

  EFI_HII_HANDLE Handle() const { return hii_; }

 private:
  EFI_HII_DATABASE_PROTOCOL* database_ = nullptr;
  EFI_HII_HANDLE hii_ = nullptr;
};

}  // namespace board
