// Reports the device path of every whole block device, as the firmware names it, and stays.
#include "platform/hw/hardware.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/probe.h"

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    if (HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition) continue;
    std::string path;
    for (const uint8_t byte : DevicePathOfHandle(handle)) path += AsciiPrint("%02x", byte);
    DebugPrint("block device: %a\n", path);
  }
  DebugPrint("block devices: listed\n");
  HaltProcessor();
}
