// Starting boot options. These return when the launch failed or the option came back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/runtime/buffer.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

// What a device boots when its option names no file.
inline constexpr std::u16string_view kRemovableMediaFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

// `order` is the boot order from this option on, which ranks the legacy devices; it may be empty.
EFI_STATUS BootFromOptionNumber(uint16_t number, std::span<const uint16_t> order = {});

// Boots a boot-menu entry, counted in load order.
EFI_STATUS BootFromMenuIndex(size_t index);

// Try every firmware volume, or file system, until one launch succeeds.
EFI_STATUS LaunchFvFile(const EFI_GUID& file);
EFI_STATUS LaunchFileFromFileSystems(std::u16string_view file);

// With `report`, a failure is reported as a status code.
EFI_STATUS LaunchDevicePath(ByteView path, ByteView loadOptions, bool report);
