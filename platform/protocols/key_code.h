// The board's keyboard protocol, found on the system table's ConsoleInHandle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// The unit of keyboard input everywhere in the driver. Bytes 0-11 are an EFI_KEY_DATA.
struct KEY_RECORD {
  uint16_t scanCode;
  char16_t unicodeChar;
  uint32_t shiftState;
  uint8_t toggleState;
  uint32_t efiKey;  // the key's position in the UEFI keyboard layout; 0 when unknown
  uint32_t reserved;

  // A shift or toggle change that is reported without a key. Readers skip such records.
  constexpr bool IsLoneModifier() const {
    constexpr uint8_t kKeyStateExposed = 0x40;
    return (toggleState & kKeyStateExposed) != 0 && scanCode == 0 && unicodeChar == 0;
  }
};
static_assert(offsetof(KEY_RECORD, shiftState) == 4);
static_assert(offsetof(KEY_RECORD, toggleState) == 8);
static_assert(offsetof(KEY_RECORD, efiKey) == 12);
static_assert(sizeof(KEY_RECORD) == 20);

// Values of KEY_RECORD::efiKey.
inline constexpr uint32_t kEfiKeyCapsLock = 31;
inline constexpr uint32_t kEfiKeyNumLock = 85;
inline constexpr uint32_t kEfiKeyScrollLock = 103;

struct KeyCodeProtocol {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

  EFI_STATUS (*Reset)(KeyCodeProtocol* self, bool extendedVerification);
  // Takes the next queued key; EFI_NOT_READY when there is none.
  EFI_STATUS (*ReadKey)(KeyCodeProtocol* self, KEY_RECORD* key);
  EFI_EVENT WaitForKey;
};
static_assert(offsetof(KeyCodeProtocol, ReadKey) == 8);
static_assert(offsetof(KeyCodeProtocol, WaitForKey) == 16);
