#include "platform/uefi/services.h"

#include <span>

#include "platform/runtime/buffer.h"
#include "platform/runtime/debug.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

HANDLE_SEARCH SearchHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  const EFI_STATUS status = gBS->LocateHandleBuffer(search, protocol, nullptr, &count, &handles);
  if (IsError(status)) {
    if (status == EFI_NOT_FOUND) return {};
    if (protocol) {
      DebugPrint("Handles with %g could not be searched: %r\n", *protocol, status);
    } else {
      DebugPrint("The handles could not be searched: %r\n", status);
    }
    return {{}, status};
  }
  const PoolPtr<EFI_HANDLE> owner(handles);
  return {std::vector<EFI_HANDLE>(handles, handles + count), EFI_SUCCESS};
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

HANDLE_SEARCH LocateHandles(const EFI_GUID& protocol) {
  return SearchHandles(ByProtocol, &protocol);
}

HANDLE_SEARCH LocateAllHandles() { return SearchHandles(AllHandles, nullptr); }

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
