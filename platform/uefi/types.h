// The basic types of UEFI: status codes, GUIDs, handles and time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using BOOLEAN = uint8_t;
using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;

constexpr EFI_STATUS kErrorBit = EFI_STATUS{1} << 63;

constexpr bool IsError(EFI_STATUS status) { return (status & kErrorBit) != 0; }

constexpr EFI_STATUS EFI_SUCCESS = 0;
constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;
constexpr EFI_STATUS EFI_LOAD_ERROR = kErrorBit | 1;
constexpr EFI_STATUS EFI_INVALID_PARAMETER = kErrorBit | 2;
constexpr EFI_STATUS EFI_UNSUPPORTED = kErrorBit | 3;
constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kErrorBit | 4;
constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kErrorBit | 5;
constexpr EFI_STATUS EFI_NOT_READY = kErrorBit | 6;
constexpr EFI_STATUS EFI_DEVICE_ERROR = kErrorBit | 7;
constexpr EFI_STATUS EFI_WRITE_PROTECTED = kErrorBit | 8;
constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kErrorBit | 9;
constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kErrorBit | 10;
constexpr EFI_STATUS EFI_VOLUME_FULL = kErrorBit | 11;
constexpr EFI_STATUS EFI_NO_MEDIA = kErrorBit | 12;
constexpr EFI_STATUS EFI_MEDIA_CHANGED = kErrorBit | 13;
constexpr EFI_STATUS EFI_NOT_FOUND = kErrorBit | 14;
constexpr EFI_STATUS EFI_ACCESS_DENIED = kErrorBit | 15;
constexpr EFI_STATUS EFI_NO_RESPONSE = kErrorBit | 16;
constexpr EFI_STATUS EFI_NO_MAPPING = kErrorBit | 17;
constexpr EFI_STATUS EFI_TIMEOUT = kErrorBit | 18;
constexpr EFI_STATUS EFI_NOT_STARTED = kErrorBit | 19;
constexpr EFI_STATUS EFI_ALREADY_STARTED = kErrorBit | 20;
constexpr EFI_STATUS EFI_ABORTED = kErrorBit | 21;
constexpr EFI_STATUS EFI_ICMP_ERROR = kErrorBit | 22;
constexpr EFI_STATUS EFI_TFTP_ERROR = kErrorBit | 23;
constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kErrorBit | 24;
constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kErrorBit | 25;
constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kErrorBit | 26;
constexpr EFI_STATUS EFI_CRC_ERROR = kErrorBit | 27;
constexpr EFI_STATUS EFI_END_OF_MEDIA = kErrorBit | 28;
constexpr EFI_STATUS EFI_END_OF_FILE = kErrorBit | 31;
constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kErrorBit | 32;
constexpr EFI_STATUS EFI_COMPROMISED_DATA = kErrorBit | 33;

struct EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  std::array<uint8_t, 8> Data4;

  constexpr bool operator==(const EFI_GUID&) const = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Never defined: reaching it stops the compiler at a mistyped GUID.
void MalformedGuidLiteral();

// A GUID in its registry form: "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid.
consteval EFI_GUID operator""_guid(const char* text, size_t length) {
  if (length != 36) MalformedGuidLiteral();
  const auto take = [&text](int digits) {
    if (*text == '-') ++text;
    uint32_t value = 0;
    for (; digits > 0; --digits, ++text) {
      const bool decimal = *text >= '0' && *text <= '9';
      const int letter = (*text | 0x20) - 'a';
      if (!decimal && (letter < 0 || letter > 5)) MalformedGuidLiteral();
      value = value * 16 + (decimal ? *text - '0' : letter + 10);
    }
    return value;
  };
  EFI_GUID guid{take(8), static_cast<uint16_t>(take(4)), static_cast<uint16_t>(take(4)), {}};
  for (uint8_t& byte : guid.Data4) byte = static_cast<uint8_t>(take(2));
  return guid;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);
