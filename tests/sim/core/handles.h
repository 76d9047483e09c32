// The handle database: protocols, who has opened them, and who waits for them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/sim/bytes.h"
#include "tests/sim/core/events.h"
#include "tests/sim/core/pool.h"

namespace sim {

class Handles : Pinned {
 public:
  Handles(Pool& pool, Events& events) : pool_(pool), events_(events) {}

  // These install on `handle`, or on a new one, and return the handle.
  EFI_HANDLE Install(const EFI_GUID& guid, void* interface, EFI_HANDLE handle = nullptr);
  template <typename Protocol>
  EFI_HANDLE Install(Protocol* interface, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, interface, handle);
  }
  EFI_HANDLE InstallPath(ByteView devicePath, EFI_HANDLE handle = nullptr);

  // These take protocols away whether or not they are open.
  void Remove(const EFI_GUID& guid);
  void RemoveHandle(EFI_HANDLE handle);

  std::vector<EFI_HANDLE> All() const;
  std::vector<EFI_HANDLE> With(const EFI_GUID& guid) const;
  template <typename Protocol>
  Protocol* Get(EFI_HANDLE handle) {
    const Entry* entry = Find(handle, Protocol::kGuid);
    return entry != nullptr ? static_cast<Protocol*>(entry->interface) : nullptr;
  }
  // Empty for a handle without a device path.
  Bytes PathOf(EFI_HANDLE handle);

  // How often a protocol has been installed. One that is signalled as an event counts too.
  size_t TimesInstalled(const EFI_GUID& guid) const;
  void RefuseInstalling(const EFI_GUID& guid) { refused_.push_back(guid); }
  // The next search for the handles of this protocol answers `status`, as when its buffer cannot
  // be had.
  void RefuseSearch(const EFI_GUID& guid, EFI_STATUS status = EFI_OUT_OF_RESOURCES) {
    refusedSearches_.emplace_back(guid, status);
  }

  // A driver that a device brings along, such as a disk's partition driver, which
  // ConnectController of the controller starts in place of onConnect. It goes with the handle.
  void SetDriver(EFI_HANDLE controller, std::function<EFI_STATUS()> start);
  // Connecting offers the controller to every driver binding too, and to what a test plays here.
  std::function<EFI_STATUS(EFI_HANDLE controller)> onConnect;
  std::function<EFI_STATUS(EFI_HANDLE controller)> onDisconnect;

  EFI_STATUS InstallInterface(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE type,
                              void* interface);
  EFI_STATUS ReinstallInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* from, void* to);
  EFI_STATUS UninstallInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* interface);
  using InterfaceList = std::vector<std::pair<const EFI_GUID*, void*>>;
  EFI_STATUS InstallInterfaces(EFI_HANDLE* handle, const InterfaceList& list);
  EFI_STATUS UninstallInterfaces(EFI_HANDLE handle, const InterfaceList& list);
  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface);
  EFI_STATUS RegisterNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key,
                          size_t* size, EFI_HANDLE* buffer);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key,
                                size_t* count, EFI_HANDLE** buffer);
  EFI_STATUS LocateProtocol(const EFI_GUID* guid, void* registration, void** interface);
  EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* handle);
  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface,
                          EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                           EFI_HANDLE controller);
  EFI_STATUS OpenInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                             EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count);
  EFI_STATUS Connect(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN);
  EFI_STATUS Disconnect(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE);

 private:
  struct Entry {
    EFI_HANDLE handle;
    EFI_GUID guid;
    void* interface;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
  };
  struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    size_t nextEntry = 0;
  };

  bool Exists(EFI_HANDLE handle) const;
  Entry* Find(EFI_HANDLE handle, const EFI_GUID& guid);
  void Add(const Entry& entry);
  EFI_STATUS CheckRemovable(EFI_HANDLE handle, const EFI_GUID* guid, void* interface);
  void Erase(EFI_HANDLE handle, const EFI_GUID& guid);
  const Entry* TakeArrival(void* registration);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key);
  std::optional<EFI_STATUS> TakeRefusal(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid);

  Pool& pool_;
  Events& events_;
  std::map<size_t, Entry> entries_;  // by their place in installations_
  std::map<void*, Registration> registrations_;
  std::map<EFI_HANDLE, Bytes> ownedPaths_;
  std::map<EFI_HANDLE, std::function<EFI_STATUS()>> drivers_;
  std::vector<EFI_GUID> installations_;
  std::vector<EFI_GUID> refused_;
  std::vector<std::pair<EFI_GUID, EFI_STATUS>> refusedSearches_;
};

}  // namespace sim
