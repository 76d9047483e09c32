// What to call a device on the screen.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

// "PCI(1F|2)\USB(1,0)\HD(Part1,Sig0A0B0C0D)"
std::u16string FormatDevicePathText(ByteView path);

// The English name that a managing driver gives to the controller, or to `child` unless that is
// null. `childFound` is set when some driver has opened the controller for that child.
std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child,
                                                bool* childFound = nullptr);

// The same, asked of one driver.
std::optional<std::u16string> AskControllerName(EFI_HANDLE driver, EFI_HANDLE controller,
                                                EFI_HANDLE child);
