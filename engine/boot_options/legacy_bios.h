// The legacy BIOS and the boot priorities in its BBS table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/boot_options/boot_options.h"
#include "platform/uefi/legacy_bios.h"

// Null when the machine has none.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

struct BBS_INFO {
  std::span<const HDD_INFO> channels;
  std::span<BBS_TABLE> devices;

  // Null or empty for an index outside the table, or a device without a handle or path.
  EFI_HANDLE DeviceHandle(size_t index) const;
  ByteView DevicePath(size_t index) const;
};

std::optional<BBS_INFO> GetBbsInfo();

// Ranks the devices of the BBS options in `order`, or of `option` alone when that is empty.
EFI_STATUS PrepareBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order);

// Ranks `device` first, and the others as the stored boot order has them.
EFI_STATUS PrioritizeBbsDevice(const BBS_DEVICE& device);
