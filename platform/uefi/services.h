// The firmware's service tables, and typed access to protocols.
// A protocol is a struct with a `static constexpr EFI_GUID kGuid`.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

// The first call of an image: sets the four globals.
void BindFirmwareServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

// The first instance in the system, or null.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return IsError(gBS->LocateProtocol(&guid, nullptr, &found)) ? nullptr
                                                              : static_cast<Protocol*>(found);
}

// The instance on `handle`, or null.
template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return IsError(gBS->HandleProtocol(handle, &guid, &found)) ? nullptr
                                                             : static_cast<Protocol*>(found);
}

// Installs on `handle`, or on a new one when that is null.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* instance) {
  return gBS->InstallProtocolInterface(&handle, &Protocol::kGuid, EFI_NATIVE_INTERFACE, instance);
}

template <typename Protocol>
EFI_STATUS InstallProtocol(Protocol* instance) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, instance);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* instance) {
  return gBS->UninstallProtocolInterface(handle, &Protocol::kGuid, instance);
}

// Also true for a protocol that is only a mark, with a null interface.
bool IsProtocolInstalled(const EFI_GUID& guid);

// What a search for handles found. There are none with EFI_NOT_FOUND; with any other error the
// search itself failed, which the debug log then tells, and nothing is known of what is there.
struct HANDLE_SEARCH : std::vector<EFI_HANDLE> {
  EFI_STATUS status = EFI_NOT_FOUND;

  bool Failed() const { return IsError(status) && status != EFI_NOT_FOUND; }
};

HANDLE_SEARCH LocateHandles(const EFI_GUID& protocol);
HANDLE_SEARCH LocateAllHandles();

template <typename Protocol>
HANDLE_SEARCH LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

// The vendor table of the configuration entry with this GUID, or null.
void* FindSystemConfigTable(const EFI_GUID& guid);

// To be called after a change to the system table or one of the service tables.
void UpdateTableCrc(EFI_TABLE_HEADER& header);
