/*
 * Simulates a USB or SATA drive by putting its handles, device paths and protocols into the
 * simulated firmware. Plug makes the device handle, then either a volume handle for the drive's
 * own file system or, with a partition table, a driver callback that makes the partition handles
 * through ConnectPartitions. Unplug sets the media status and takes the handles away, while files
 * and blocks stay for the next Plug. Each Disk serves Block I/O and Disk I/O on a window into one
 * shared block store, so a write through a partition shows in the whole disk.
 */
#include "tests/sim/devices/drive.h"

#include <algorithm>

#include "tests/sim/device_paths.h"
#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr uint64_t kRevision = 0x00010000;
constexpr uint32_t kBlockSize = 512;
constexpr uint64_t kPartitionStart = 64;
constexpr uint64_t kTablePartitionBlocks = 8192;
constexpr uint32_t kFirstDiskSignature = 0x5A450000;
constexpr uint32_t kNoPortMultiplier = 0xFFFF;

// ATA text is padded with blanks, and has the two bytes of each word swapped.
Bytes MakeIdentifyData(std::string model) {
  constexpr size_t kModelOffset = kIdentifyModelWord * sizeof(uint16_t);
  constexpr size_t kModelLength = kIdentifyModelWords * sizeof(uint16_t);
  Bytes data(kBlockSize);
  model.resize(kModelLength, ' ');
  // The model has been cut or padded to the field's length. Flipping the lowest bit of the index
  // swaps each pair: model[0] lands at byte 1 of the field and model[1] at byte 0.
  for (size_t i = 0; i < model.size(); ++i) data[kModelOffset + (i ^ 1)] = model[i];
  return data;
}

}  // namespace

Drive::Drive(Handles& handles, Pool& pool, Events& events, const RealTimeClock& rtc,
             DriveOptions options)
    : FileSystem(rtc),
      identifyData(MakeIdentifyData(options.model)),
      handles_(handles),
      options_(std::move(options)),
      port_(options_.port),
      usb_(pool, events, kUsbClassMassStorage, {options_.model.begin(), options_.model.end()}),
      wholeDisk_(*this, 0),
      partition_(*this, kPartitionStart),
      diskInfo_{{.Interface = options_.bus == Bus::Usb ? EFI_DISK_INFO_USB_INTERFACE_GUID
                                                       : EFI_DISK_INFO_AHCI_INTERFACE_GUID,
                 .Inquiry = kAnswer<EFI_NOT_FOUND>,
                 .Identify = kMethod<&Drive::Identify>,
                 .SenseData = kAnswer<EFI_NOT_FOUND>,
                 .WhichIde = kMethod<&Drive::WhichIde>},
                this} {
  // Entries lie one behind the other: the first three start at blocks 64, 8256 and 16448.
  uint64_t firstBlock = kPartitionStart;
  for (const PARTITION_ENTRY& entry : options_.partitionTable) {
    table_.emplace_back(*this, entry, firstBlock, rtc);
    firstBlock += kTablePartitionBlocks;
  }
  Plug();
}

// Changes port_ alone; Signature keeps using options_.port. Unplug has to come first, as Plug
// overwrites the handles that Unplug would remove.
void Drive::Plug(uint8_t port) {
  port_ = port;
  Plug();
}

void Drive::Plug() {
  mediaStatus = EFI_SUCCESS;
  device_ = options_.bus == Bus::Usb
                ? usb_.Connect(handles_, port_)
                : handles_.InstallPath(MakePath({PciRootNode(), PciNode(31, 2), SataNode(port_)}));
  handles_.Install(diskInfo_.Get(), device_);
  wholeDisk_.Install(device_);
  if (!table_.empty()) {
    volume_ = nullptr;
    // The children wait until the driver is connected, so until then just the device handle
    // exists.
    handles_.SetDriver(device_, [this] { return ConnectPartitions(); });
    return;
  }
  volume_ = device_;
  if (options_.partitioned) {
    volume_ = handles_.InstallPath(ExtendPath(
        handles_.PathOf(device_),
        PartitionNode(1, Signature(), kPartitionStart, capacity / kBlockSize - kPartitionStart)));
    partition_.Install(volume_);
  }
  handles_.Install(Protocol(), volume_);
}

void Drive::Unplug() {
  mediaStatus = EFI_NO_MEDIA;
  for (TablePartition& partition : table_) {
    // Clearing the handle lets ConnectPartitions make the child again after the next Plug.
    if (partition.handle) handles_.RemoveHandle(std::exchange(partition.handle, nullptr));
  }
  if (volume_) handles_.RemoveHandle(volume_);
  handles_.RemoveHandle(device_);
}

// Looks for the entry's number, not its place in the table, and does not need the partition to be
// connected. An unformatted entry is fatal too.
FileSystem& Drive::Partition(uint32_t number) {
  for (TablePartition& partition : table_) {
    if (partition.number == number && partition.files) return *partition.files;
  }
  Fatal("the partition table has no such file system");
}

uint32_t Drive::Signature() const {
  // The bus goes in above the low byte and the port into it: SATA port 2 gives 0x5A450102.
  return kFirstDiskSignature | static_cast<uint32_t>(options_.bus) << 8 | options_.port;
}

// As a partition driver would, on the first connection only.
EFI_STATUS Drive::ConnectPartitions() {
  for (TablePartition& partition : table_) {
    // A partition that has its handle is left alone, so connecting again adds no duplicates.
    if (partition.handle) continue;
    partition.handle = handles_.InstallPath(ExtendPath(
        handles_.PathOf(device_),
        PartitionNode(partition.number, Signature(), partition.firstBlock, kTablePartitionBlocks)));
    partition.disk.Install(partition.handle);
    if (partition.files) handles_.Install(partition.files->Protocol(), partition.handle);
  }
  return EFI_SUCCESS;
}

Drive::TablePartition::TablePartition(Drive& drive, const PARTITION_ENTRY& entry,
                                      uint64_t firstBlock, const RealTimeClock& rtc)
    : number(entry.number),
      firstBlock(firstBlock),
      disk(drive, firstBlock, kTablePartitionBlocks),
      files(entry.formatted ? std::make_unique<FileSystem>(rtc) : nullptr) {}

Bytes Drive::PathOf(std::u16string_view file) const {
  return ExtendPath(handles_.PathOf(volume_), FileNode(file));
}

EFI_STATUS Drive::Identify(void* data, uint32_t* size) {
  if (options_.bus != Bus::Sata) return EFI_NOT_FOUND;
  // The caller learns the full size, while room keeps the size of its buffer for CopyOut.
  size_t room = std::exchange(*size, identifyData.size());
  return CopyOut(identifyData, &room, data);
}

EFI_STATUS Drive::WhichIde(uint32_t* channel, uint32_t* device) {
  if (options_.bus != Bus::Sata) return EFI_UNSUPPORTED;
  *channel = options_.port;
  *device = kNoPortMultiplier;
  return EFI_SUCCESS;
}

Drive::Disk::Disk(Drive& drive, uint64_t firstBlock, std::optional<uint64_t> blocks)
    : drive_(drive),
      firstBlock_(firstBlock),
      blocks_(blocks),
      blockIo_{{.Revision = kRevision,
                .Media = &media_,
                .Reset = kAnswer<EFI_SUCCESS>,
                .ReadBlocks = kMethod<&Disk::ReadBlocks>,
                .WriteBlocks = kMethod<&Disk::WriteBlocks>,
                .FlushBlocks = kAnswer<EFI_SUCCESS>},
               this},
      diskIo_{{kRevision, kMethod<&Disk::ReadDisk>, kMethod<&Disk::WriteDisk>}, this} {}

// The media data is a snapshot: a change of capacity or writeProtected reaches it at the next
// Plug, though WriteDisk checks writeProtected on each call. LastBlock is inclusive, so a table
// partition of 8192 blocks reports 8191.
void Drive::Disk::Install(EFI_HANDLE handle) {
  media_ = {.RemovableMedia = drive_.options_.removable,
            .MediaPresent = true,
            .LogicalPartition = firstBlock_ != 0,
            .ReadOnly = drive_.writeProtected,
            .BlockSize = kBlockSize,
            .LastBlock = blocks_.value_or(drive_.capacity / kBlockSize - firstBlock_) - 1};
  drive_.handles_.Install(blockIo_.Get(), handle);
  drive_.handles_.Install(diskIo_.Get(), handle);
}

EFI_STATUS Drive::Disk::CheckRange(uint64_t offset, size_t size) const {
  const uint64_t end = (media_.LastBlock + 1) * kBlockSize;
  // The offset is compared first so that end - offset cannot wrap. The bounds come before the
  // media status, and an empty range right at the end passes them.
  return offset > end || size > end - offset ? EFI_INVALID_PARAMETER : drive_.mediaStatus;
}

EFI_STATUS Drive::Disk::ReadDisk(uint32_t /*mediaId*/, uint64_t offset, size_t size, void* buffer) {
  if (const EFI_STATUS status = CheckRange(offset, size); IsError(status)) return status;
  const ByteSpan to(static_cast<uint8_t*>(buffer), size);
  const ByteView written = drive_.blocks_;
  // The store ends at the last byte written, so the zeros stand for what lies beyond it. The min
  // below keeps subspan in range when the read starts past that end.
  std::ranges::fill(to, 0);
  CopyBytes(to, written.subspan(std::min(written.size(), firstBlock_ * kBlockSize + offset)));
  return EFI_SUCCESS;
}

EFI_STATUS Drive::Disk::WriteDisk(uint32_t /*mediaId*/, uint64_t offset, size_t size,
                                  const void* buffer) {
  if (const EFI_STATUS status = CheckRange(offset, size); IsError(status)) return status;
  if (drive_.writeProtected) return EFI_WRITE_PROTECTED;
  // From here the offset counts from the drive's start: offset 0 of a partition at block 64 is
  // byte 32768. The store then grows to the end of the write, with zeros in any gap, and the max
  // keeps it from shrinking.
  offset += firstBlock_ * kBlockSize;
  drive_.blocks_.resize(std::max(drive_.blocks_.size(), offset + size));
  CopyBytes(ByteSpan(drive_.blocks_).subspan(offset), {static_cast<const uint8_t*>(buffer), size});
  return EFI_SUCCESS;
}

EFI_STATUS Drive::Disk::ReadBlocks(uint32_t mediaId, uint64_t lba, size_t size, void* buffer) {
  // Takes whole blocks: 700 bytes are refused, 1024 are read as two.
  return size % kBlockSize != 0 ? EFI_BAD_BUFFER_SIZE
                                : ReadDisk(mediaId, lba * kBlockSize, size, buffer);
}

EFI_STATUS Drive::Disk::WriteBlocks(uint32_t mediaId, uint64_t lba, size_t size,
                                    const void* buffer) {
  return size % kBlockSize != 0 ? EFI_BAD_BUFFER_SIZE
                                : WriteDisk(mediaId, lba * kBlockSize, size, buffer);
}

}  // namespace sim
