// The drives behind boot options.
#pragma once

#include <string>

#include "platform/runtime/buffer.h"
#include "platform/uefi/device_path.h"

// A node that stands for a drive which only its legacy option ROM can reach.
inline constexpr auto kLegacyDriveNode = static_cast<PathNode>(0x0509);

bool StartsWithNode(ByteView path, PathNode kind);

// The nearest handle with `protocol` above `device`, or null.
EFI_HANDLE FindParentDevice(EFI_HANDLE device, const EFI_GUID& protocol);

// The block device that holds a partition, or `blockDevice` itself when it is no partition.
EFI_HANDLE FindWholeDisk(EFI_HANDLE blockDevice);

// The full form of a path that begins with a hard-drive node. Empty when no partition matches.
Buffer ExpandHardDrivePath(ByteView path);

// " (476940MB) " for a path that leads to a drive with a medium in it, else empty.
std::u16string GetMediaSizeText(ByteView path);
