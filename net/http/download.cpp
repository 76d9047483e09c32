// Fetches the firmware archive, unpacks it, and leaves a copy on the USB drives.
#include <algorithm>

#include "net/http/https_transfer.h"
#include "net/ports.h"
#include "net/protocols.h"
#include "net/zip/unzip.h"
#include "platform/protocols/https_client.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/file.h"

namespace {

constexpr std::u16string_view kArchiveName = u"Download.zip";

// On a USB controller of a root bus.
bool IsUsbVolume(EFI_HANDLE volume) {
  constexpr PathNode kStart[] = {PathNode::Acpi, PathNode::Pci, PathNode::Usb};
  const auto nodes = SplitDevicePath(DevicePathOfHandle(volume));
  return nodes.size() >= std::size(kStart) &&
         std::ranges::equal(std::span(nodes).first(std::size(kStart)), kStart, {},
                            &DEVICE_PATH_NODE::Kind);
}

// A drive that fails does not keep the others from their copies, nor the update from going on.
void CopyFileToUSB(std::u16string_view name, ByteView contents) {
  NetDebugPrint("CopyFileToUSB\n");
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsUsbVolume(volume)) continue;
    NetDebugPrint("Write %s = %r\n", name, WriteDownloadedFile(volume, name, contents));
  }
}

EFI_STATUS Download_File(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path,
                         BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** rom, size_t* romSize) {
  NetDebugPrint("Download_File\n");
  if (!self || !host || !path || !self->Context || (unzip && (!rom || !romSize))) {
    return EFI_INVALID_PARAMETER;
  }
  HTTP_CONTEXT& context = *self->Context;
  context.Rom = {};

  EFI_STATUS status = HttpsGet(host, path, unzip, context.zip);
  NetDebugPrint("HTTPptr->zipRomSize = %d\n", context.zip.size());
  if (IsError(status)) return status;
  if (!unzip) {
    if (copyToUsb) CopyFileToUSB(kArchiveName, context.zip.View());
    return status;
  }

  status = UnzipRom(context.zip.View(), context.Rom, context.outFileName);
  *rom = context.Rom.data();
  *romSize = context.Rom.size();
  NetDebugPrint("*Rom = %x\n*RomSize = %d\n", *rom, *romSize);
  if (IsError(LogFailure(status, "File Unzip fail, Status = %r\n"))) return status;
  if (copyToUsb) CopyFileToUSB(context.outFileName, context.Rom.View());
  return status;
}

EFI_STATUS DownloadFileProgress(NET_DOWNLOAD_PROTOCOL*, uint64_t* total, uint64_t* received) {
  if (!total || !received) return EFI_INVALID_PARAMETER;
  const auto* progress = LocateProtocol<DOWNLOAD_PROGRESS_PROTOCOL>();
  if (!progress) {
    NetDebugPrint("DownloadFileProgress: LocateProtocol - %r\n", EFI_NOT_FOUND);
    return EFI_SUCCESS;
  }
  *total = progress->Total;
  *received = progress->Received;
  NetDebugPrint("Progress= %d/%d\n", *received, *total);
  return EFI_SUCCESS;
}

}  // namespace

NET_DOWNLOAD_PROTOCOL gNetDownloadProtocol{
    .Download_File = Download_File,
    .DownloadFileProgress = DownloadFileProgress,
};
