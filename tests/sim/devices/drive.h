// A USB or SATA drive with a file system. Its blocks are apart from its files: they read as zero
// until they are written.
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "platform/uefi/block_io.h"
#include "tests/sim/devices/file_system.h"
#include "tests/sim/devices/usb_device.h"

namespace sim {

enum class Bus { Usb, Sata };

struct PARTITION_ENTRY {
  uint32_t number;
  bool formatted = true;  // it has a file system of its own
};

struct DriveOptions {
  Bus bus = Bus::Usb;
  uint8_t port = 0;
  std::string model = "Simulated Drive";
  bool partitioned = true;  // the file system is on a child handle, behind an MBR
  bool removable = bus == Bus::Usb;
  // When there are entries, the drive's partition driver makes a child for each, in this order,
  // once the drive is connected; the drive's own file system is then on none of them.
  std::vector<PARTITION_ENTRY> partitionTable;
};

class Drive : public FileSystem {
 public:
  Drive(Handles& handles, Pool& pool, Events& events, const RealTimeClock& rtc,
        DriveOptions options);

  // A drive is plugged in when it is made. Files that are open when it goes answer EFI_NO_MEDIA.
  void Plug();
  // Into another root port, which changes the USB drive's device path but not its disk signature.
  void Plug(uint8_t port);
  void Unplug();

  EFI_HANDLE DeviceHandle() const { return device_; }
  EFI_HANDLE VolumeHandle() const { return volume_; }  // null with a partition table
  // The full device path of a file, as a boot option holds it.
  Bytes PathOf(std::u16string_view file) const;
  // The file system of a formatted entry of the partition table.
  FileSystem& Partition(uint32_t number);

  Bytes identifyData;  // what Disk Info gives for a SATA drive

 private:
  // The partition's blocks are a range of the drive's.
  class Disk : sim::Pinned {
   public:
    // Without a count, it reaches to the drive's end.
    Disk(Drive& drive, uint64_t firstBlock, std::optional<uint64_t> blocks = std::nullopt);

    void Install(EFI_HANDLE handle);

   private:
    EFI_STATUS CheckRange(uint64_t offset, size_t size) const;
    EFI_STATUS ReadDisk(uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
    EFI_STATUS WriteDisk(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);
    EFI_STATUS ReadBlocks(uint32_t mediaId, uint64_t lba, size_t size, void* buffer);
    EFI_STATUS WriteBlocks(uint32_t mediaId, uint64_t lba, size_t size, const void* buffer);

    Drive& drive_;
    uint64_t firstBlock_;
    std::optional<uint64_t> blocks_;
    EFI_BLOCK_IO_MEDIA media_{};
    Interface<EFI_BLOCK_IO_PROTOCOL> blockIo_;
    Interface<EFI_DISK_IO_PROTOCOL> diskIo_;
  };

  struct TablePartition {
    TablePartition(Drive& drive, const PARTITION_ENTRY& entry, uint64_t firstBlock,
                   const RealTimeClock& rtc);

    uint32_t number;
    uint64_t firstBlock;
    Disk disk;
    std::unique_ptr<FileSystem> files;  // null when unformatted
    EFI_HANDLE handle = nullptr;        // until the drive is connected
  };

  uint32_t Signature() const;
  EFI_STATUS ConnectPartitions();
  EFI_STATUS Identify(void* data, uint32_t* size);
  EFI_STATUS WhichIde(uint32_t* channel, uint32_t* device);

  Handles& handles_;
  DriveOptions options_;
  uint8_t port_;
  UsbDevice usb_;
  Bytes blocks_;  // up to the last byte written
  Disk wholeDisk_;
  Disk partition_;
  std::list<TablePartition> table_;
  Interface<EFI_DISK_INFO_PROTOCOL> diskInfo_;
  EFI_HANDLE device_ = nullptr;
  EFI_HANDLE volume_ = nullptr;
};

}  // namespace sim
