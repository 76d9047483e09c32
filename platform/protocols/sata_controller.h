// The board's SATA driver: one instance for each controller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct SATA_DEVICE {
  SATA_DEVICE* next;
  uint16_t identify[256];  // the answer to IDENTIFY DEVICE
};

struct [[gnu::packed]] ATA_COMMAND {
  uint8_t transfer[12];  // unused by a command without data
  uint8_t features;
  uint8_t featuresHigh;
  uint16_t count;
  uint8_t lba[6];
  uint8_t device;
  uint8_t command;
  uint8_t reserved[25];
};
static_assert(offsetof(ATA_COMMAND, features) == 12 && offsetof(ATA_COMMAND, count) == 14);
static_assert(offsetof(ATA_COMMAND, command) == 23 && sizeof(ATA_COMMAND) == 49);

struct SataControllerProtocol {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  SATA_DEVICE* devices;
  EFI_STATUS (*ExecuteNonDataCommand)(SATA_DEVICE* device, const ATA_COMMAND* command);
};
