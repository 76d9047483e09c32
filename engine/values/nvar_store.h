// Reads a variable store in the NVAR format, in which the firmware keeps its factory defaults:
// records from the start, and a table of vendor GUIDs that grows down from the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// Followed by the vendor GUID or its index, the name, the data and the extended header. A later
// version of a variable has neither GUID nor name.
struct [[gnu::packed]] NVAR_RECORD {
  static constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
  static constexpr uint16_t kErasedSize = 0xFFFF;
  static constexpr uint32_t kNoLink = 0xFFFFFF;

  static constexpr uint8_t kAsciiName = 0x02;
  static constexpr uint8_t kOwnGuid = 0x04;
  static constexpr uint8_t kDataOnly = 0x08;
  static constexpr uint8_t kExtendedHeader = 0x10;
  static constexpr uint8_t kValid = 0x80;
  static constexpr uint8_t kErased = 0xFF;

  uint32_t signature;
  uint16_t size;    // this header included
  uint8_t link[3];  // from here to the next version
  uint8_t attributes;
};
static_assert(sizeof(NVAR_RECORD) == 10);

// The data of the variable's newest version, inside `store`.
std::optional<ByteView> GetNvarVariable(ByteView store, std::u16string_view name,
                                        const EFI_GUID& vendor);
