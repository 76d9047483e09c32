#include "platform/uefi/firmware_files.h"

#include "platform/uefi/services.h"

EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                         EFI_SECTION_TYPE type, size_t instance, Buffer& section) {
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      volume.ReadSection(&volume, &file, type, instance, &data, &size, &authentication);
  section = IsError(status) ? Buffer() : Buffer::Adopt(data, size);
  return status;
}

Buffer ReadFvRawSection(const EFI_GUID& file) {
  Buffer section;
  for (EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    if (volume && !IsError(ReadFvSection(*volume, file, EFI_SECTION_RAW, 0, section))) break;
  }
  return section;
}
