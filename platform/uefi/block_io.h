// Storage devices: by block, by byte, and what they say of themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  uint64_t LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(Self* self, BOOLEAN extendedVerification);
  EFI_STATUS (*ReadBlocks)(Self* self, uint32_t mediaId, uint64_t lba, size_t size, void* buffer);
  EFI_STATUS (*WriteBlocks)(Self* self, uint32_t mediaId, uint64_t lba, size_t size,
                            const void* buffer);
  EFI_STATUS (*FlushBlocks)(Self* self);
};

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;
  using Self = EFI_DISK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(Self* self, uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
  EFI_STATUS (*WriteDisk)(Self* self, uint32_t mediaId, uint64_t offset, size_t size,
                          const void* buffer);
};

inline constexpr EFI_GUID EFI_DISK_INFO_IDE_INTERFACE_GUID =
    "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_SCSI_INTERFACE_GUID =
    "08F74BAA-EA36-41D9-9521-21A70F8780BC"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_USB_INTERFACE_GUID =
    "CB871572-C11A-47B5-B492-675EAFA77727"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_AHCI_INTERFACE_GUID =
    "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_NVME_INTERFACE_GUID =
    "3AB14680-5D3F-4A4D-BCDC-CC380018C7F7"_guid;

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
  using Self = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(Self* self, void* data, uint32_t* size);
  EFI_STATUS (*Identify)(Self* self, void* data, uint32_t* size);
  EFI_STATUS (*SenseData)(Self* self, void* data, uint32_t* size, uint8_t* count);
  // For AHCI: the port and the port-multiplier port.
  EFI_STATUS (*WhichIde)(Self* self, uint32_t* channel, uint32_t* device);
};
static_assert(offsetof(EFI_DISK_INFO_PROTOCOL, WhichIde) == 40);

// Words of the answer to ATA IDENTIFY DEVICE, which Identify gives: 256 words in all.
inline constexpr size_t kIdentifyModelWord = 27;  // 20 words of text, each with its bytes swapped
inline constexpr size_t kIdentifyModelWords = 20;
inline constexpr size_t kIdentifySataCapabilitiesWord = 76;
inline constexpr size_t kIdentifySataFeaturesWord = 78;
inline constexpr size_t kIdentifySecurityWord = 128;
