// The board's share of the `Boot####` variables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

namespace board {

struct STORED_OPTION {
  uint16_t number;
  std::u16string description;
  Buffer path;  // none when the option is malformed
  bool madeForDrive;
};

std::vector<STORED_OPTION> ReadBootOptions();

// Adds an active option at the end of `BootOrder`, unless one has this path already.
EFI_STATUS AddBootOptionUnlessPresent(std::string_view name, ByteView path, ByteView optionalData);

// Deletes the options for the host's built-in applications, which it adds anew at every boot.
EFI_STATUS RemoveHostBootOptions();

// Gives each attached file system an option at the end of `BootOrder`, unless it has one, and
// deletes those made earlier for drives that have gone. Other options are left alone.
EFI_STATUS UpdateDriveBootOptions();

}  // namespace board
