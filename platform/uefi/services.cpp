#include "platform/uefi/services.h"

#include <span>

#include "platform/runtime/buffer.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(gBS->LocateHandleBuffer(search, protocol, nullptr, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

}  // namespace

void BindFirmwareServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  gImageHandle = image;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
}

bool IsProtocolInstalled(const EFI_GUID& guid) {
  void* found = nullptr;
  return !IsError(gBS->LocateProtocol(&guid, nullptr, &found));
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) {
  return SearchHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> LocateAllHandles() { return SearchHandles(AllHandles, nullptr); }

void* FindSystemConfigTable(const EFI_GUID& guid) {
  for (const auto& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

void UpdateTableCrc(EFI_TABLE_HEADER& header) {
  uint32_t crc = 0;
  header.CRC32 = 0;
  gBS->CalculateCrc32(&header, header.HeaderSize, &crc);
  header.CRC32 = crc;
}
