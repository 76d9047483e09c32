// Progress and error codes, reported to the platform's status-code service.
#pragma once

#include "platform/uefi/types.h"

constexpr uint32_t EFI_PROGRESS_CODE = 1;
constexpr uint32_t EFI_ERROR_CODE = 2;
constexpr uint32_t EFI_DEBUG_CODE = 3;
constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

constexpr uint32_t EFI_SOFTWARE_UNSPECIFIED = 0x03000000;

// The data of a code that carries ASCII text.
struct EFI_STATUS_CODE_STRING_DATA {
  static constexpr EFI_GUID kType = "92D11080-496F-4D95-BE7E-037488382B0A"_guid;
  static constexpr uint32_t kAscii = 0;

  uint16_t HeaderSize = 20;
  uint16_t Size = 20;
  EFI_GUID Type = kType;
  uint32_t StringType = kAscii;
  const char* String = nullptr;
  uint64_t Unused = 0;  // other kinds of string take more room
};
static_assert(sizeof(EFI_STATUS_CODE_STRING_DATA) == 40);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS (*ReportStatusCode)(uint32_t type, uint32_t value, uint32_t instance,
                                 const EFI_GUID* caller, const void* data);
};

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value);
