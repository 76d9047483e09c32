// PCI I/O and PCI Root Bridge I/O, as far as configuration space goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// The size of each item of an access.
enum class PciWidth : uint32_t { Uint8 = 0, Uint16 = 1, Uint32 = 2, Uint64 = 3 };

// Offsets in every function's configuration header.
inline constexpr uint32_t kPciVendorId = 0x00;
inline constexpr uint32_t kPciDeviceId = 0x02;
inline constexpr uint32_t kPciProgrammingInterface = 0x09;
inline constexpr uint32_t kPciSubClass = 0x0A;
inline constexpr uint32_t kPciBaseClass = 0x0B;

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;

  using ConfigAccess = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* self, PciWidth width, uint32_t offset,
                                      size_t count, void* buffer);

  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  struct {
    ConfigAccess Read;
    ConfigAccess Write;
  } Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)(EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus, size_t* device,
                            size_t* function);
  void* Attributes;
  void* GetBarAttributes;
  void* SetBarAttributes;
  uint64_t RomSize;
  void* RomImage;
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, Pci) == 0x30);
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 0x70);

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;

  using Access = EFI_STATUS (*)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self, PciWidth width,
                                uint64_t address, size_t count, void* buffer);
  struct AccessPair {
    Access Read;
    Access Write;
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  AccessPair Mem;
  AccessPair Io;
  AccessPair Pci;  // addresses come from PciAddress
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  void* GetAttributes;
  void* SetAttributes;
  void* Configuration;
  uint32_t SegmentNumber;
};
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 0x38);
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, SegmentNumber) == 0x90);

constexpr uint64_t PciAddress(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset) {
  return uint64_t{bus} << 24 | uint64_t{device} << 16 | uint64_t{function} << 8 | offset;
}
