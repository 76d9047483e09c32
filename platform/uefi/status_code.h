// Progress and error codes, reported to the platform's status-code service.
#pragma once

#include "platform/uefi/types.h"

constexpr uint32_t EFI_PROGRESS_CODE = 1;
constexpr uint32_t EFI_ERROR_CODE = 2;
constexpr uint32_t EFI_DEBUG_CODE = 3;
constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS (*ReportStatusCode)(uint32_t type, uint32_t value, uint32_t instance,
                                 const EFI_GUID* caller, const void* data);
};

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value);
