// The machine's file systems, named "fs0:\", "fs1:\" and so on in the firmware's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

struct VOLUME {
  EFI_HANDLE handle;
  // What tells the drive again once it is on a new handle; empty when it has none.
  std::vector<uint8_t> devicePath;
  bool isUsb;
  std::u16string name;
  // With the size where it can be read: "fs2:\ [512 MB]".
  std::u16string displayName;
  // Counts the USB volumes only, so it is no path: "fs0:\ [USB 512 MB]".
  std::u16string usbDisplayName;
};

using VOLUME_LIST = std::vector<VOLUME>;

extern VOLUME_LIST gVolumeList;

// EFI_UNSUPPORTED when there is no volume, and the search's error when the volumes could not be
// searched; the list then stays as it was.
EFI_STATUS RefreshVolumeList();
void FreeVolumeList();

// A stick pulled and plugged back in comes back on a new handle, with a new file system, and maybe
// on another USB port. This moves a volume of gVolumeList to that handle and path, under the name
// that it has; a volume that has gone stays as it is.
void FollowVolume(VOLUME& volume);
// The volume of `volumes` on the same device path (or the same handle, for a volume without a
// path), or else the same stick on another USB port. A volume on a path that `known` holds is a
// copy of the stick that was plugged in already.
const VOLUME* FindSameVolume(const VOLUME& volume, const VOLUME_LIST& volumes,
                             const VOLUME_LIST& known);

// Those of gVolumeList that are on USB.
VOLUME_LIST GetUsbVolumes();

// The number in a path's volume name; 0 when it has none.
uint64_t ParseVolumeNumber(std::u16string_view path);
