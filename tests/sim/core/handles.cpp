#include "tests/sim/core/handles.h"

#include <algorithm>
#include <set>

#include "platform/uefi/driver_binding.h"
#include "tests/sim/device_paths.h"
#include "tests/sim/fatal.h"

namespace sim {
namespace {

constexpr uint32_t kHoldingOpens = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;

}  // namespace

EFI_HANDLE Handles::Install(const EFI_GUID& guid, void* interface, EFI_HANDLE handle) {
  if (handle == nullptr) handle = NewToken();
  if (Find(handle, guid) != nullptr) Fatal("the handle already has this protocol");
  Add({handle, guid, interface});
  return handle;
}

EFI_HANDLE Handles::InstallPath(ByteView devicePath, EFI_HANDLE handle) {
  if (handle == nullptr) handle = NewToken();
  Bytes& owned = ownedPaths_[handle] = ToBytes(devicePath);
  return Install(EFI_DEVICE_PATH_PROTOCOL::kGuid, owned.data(), handle);
}

void Handles::Remove(const EFI_GUID& guid) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.guid == guid; });
}

void Handles::RemoveHandle(EFI_HANDLE handle) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.handle == handle; });
  ownedPaths_.erase(handle);
  drivers_.erase(handle);
}

void Handles::SetDriver(EFI_HANDLE controller, std::function<EFI_STATUS()> start) {
  drivers_[controller] = std::move(start);
}

std::vector<EFI_HANDLE> Handles::All() const {
  std::set<EFI_HANDLE> handles;
  for (const auto& [place, entry] : entries_) handles.insert(entry.handle);
  return {handles.begin(), handles.end()};
}

std::vector<EFI_HANDLE> Handles::With(const EFI_GUID& guid) const {
  std::vector<EFI_HANDLE> handles;
  for (const auto& [place, entry] : entries_) {
    if (entry.guid == guid) handles.push_back(entry.handle);
  }
  return handles;
}

Bytes Handles::PathOf(EFI_HANDLE handle) {
  const auto* path = Get<EFI_DEVICE_PATH_PROTOCOL>(handle);
  return path != nullptr ? MakePath({ToBytes(NodesOf(path))}) : Bytes();
}

size_t Handles::TimesInstalled(const EFI_GUID& guid) const {
  return std::ranges::count(installations_, guid);
}

EFI_STATUS Handles::InstallInterface(EFI_HANDLE* handle, const EFI_GUID* guid,
                                     EFI_INTERFACE_TYPE type, void* interface) {
  if (handle == nullptr || guid == nullptr || type != EFI_NATIVE_INTERFACE)
    return EFI_INVALID_PARAMETER;
  if (*handle != nullptr && (!Exists(*handle) || Find(*handle, *guid) != nullptr))
    return EFI_INVALID_PARAMETER;
  if (std::ranges::count(refused_, *guid) != 0) return EFI_OUT_OF_RESOURCES;
  if (*handle == nullptr) *handle = NewToken();
  Add({*handle, *guid, interface});
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ReinstallInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* from,
                                       void* to) {
  if (const EFI_STATUS status = CheckRemovable(handle, guid, from); IsError(status)) return status;
  Erase(handle, *guid);
  Add({handle, *guid, to});
  return EFI_SUCCESS;
}

EFI_STATUS Handles::UninstallInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
  const EFI_STATUS status = CheckRemovable(handle, guid, interface);
  if (!IsError(status)) Erase(handle, *guid);
  return status;
}

EFI_STATUS Handles::InstallInterfaces(EFI_HANDLE* handle, const InterfaceList& list) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  // Those who wait for one of the protocols must find all of them.
  const EFI_TPL tpl = events_.RaiseTpl(std::max(TPL_NOTIFY, events_.Tpl()));
  EFI_HANDLE target = *handle;
  EFI_STATUS status = EFI_SUCCESS;
  InterfaceList done;
  for (const auto& [guid, interface] : list) {
    status = InstallInterface(&target, guid, EFI_NATIVE_INTERFACE, interface);
    if (IsError(status)) break;
    done.emplace_back(guid, interface);
  }
  if (IsError(status)) {
    UninstallInterfaces(target, done);
  } else {
    *handle = target;
  }
  events_.RestoreTpl(tpl);
  return status;
}

EFI_STATUS Handles::UninstallInterfaces(EFI_HANDLE handle, const InterfaceList& list) {
  for (const auto& [guid, interface] : list) {
    if (IsError(CheckRemovable(handle, guid, interface))) return EFI_INVALID_PARAMETER;
  }
  for (const auto& [guid, interface] : list) Erase(handle, *guid);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
  if (guid == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  const Entry* entry = Find(handle, *guid);
  *interface = entry != nullptr ? entry->interface : nullptr;
  if (entry != nullptr) return EFI_SUCCESS;
  return Exists(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
}

EFI_STATUS Handles::RegisterNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration) {
  if (guid == nullptr || !events_.Exists(event) || registration == nullptr)
    return EFI_INVALID_PARAMETER;
  *registration = NewToken();
  registrations_[*registration] = {*guid, event};
  return EFI_SUCCESS;
}

EFI_STATUS Handles::LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key,
                                 size_t* size, EFI_HANDLE* buffer) {
  if (search == ByRegisterNotify && size != nullptr && *size < sizeof(EFI_HANDLE)) {
    *size = sizeof(EFI_HANDLE);
    return EFI_BUFFER_TOO_SMALL;
  }
  if (const std::optional<EFI_STATUS> refusal = TakeRefusal(search, guid)) return *refusal;
  const std::vector<EFI_HANDLE> found = Search(search, guid, key);
  return found.empty() ? EFI_NOT_FOUND : CopyOut(Pack(found), size, buffer);
}

EFI_STATUS Handles::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                       void* key, size_t* count, EFI_HANDLE** buffer) {
  if (count == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *buffer = nullptr;
  if (const std::optional<EFI_STATUS> refusal = TakeRefusal(search, guid)) return *refusal;
  const std::vector<EFI_HANDLE> found = Search(search, guid, key);
  if (found.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = pool_.Give(Pack(found), buffer);
  if (!IsError(status)) *count = found.size();
  return status;
}

EFI_STATUS Handles::LocateProtocol(const EFI_GUID* guid, void* registration, void** interface) {
  if (guid == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  const Entry* entry = registration != nullptr ? TakeArrival(registration) : nullptr;
  if (registration == nullptr) {
    const auto first =
        std::ranges::find(entries_, *guid, [](const auto& placed) { return placed.second.guid; });
    if (first != entries_.end()) entry = &first->second;
  }
  *interface = entry != nullptr ? entry->interface : nullptr;
  return entry != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Handles::LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                                     EFI_HANDLE* handle) {
  if (guid == nullptr || path == nullptr || *path == nullptr || handle == nullptr)
    return EFI_INVALID_PARAMETER;
  const ByteView wanted = NodesOf(*path);
  EFI_HANDLE best = nullptr;
  size_t bestSize = 0;
  for (EFI_HANDLE candidate : With(*guid)) {
    const auto* own = Get<EFI_DEVICE_PATH_PROTOCOL>(candidate);
    if (own == nullptr) continue;
    const ByteView nodes = NodesOf(own);
    if (nodes.size() > wanted.size() || (best != nullptr && nodes.size() <= bestSize)) continue;
    if (!std::ranges::equal(nodes, wanted.first(nodes.size()))) continue;
    best = candidate;
    bestSize = nodes.size();
  }
  if (best == nullptr) return EFI_NOT_FOUND;
  *handle = best;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(wanted.data() + bestSize);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface,
                                 EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
  void* unused = nullptr;
  if (attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return HandleProtocol(handle, guid, &unused);
  if (const EFI_STATUS status = HandleProtocol(handle, guid, interface); IsError(status))
    return status;
  if (agent == nullptr) return EFI_SUCCESS;
  auto& opens = Find(handle, *guid)->opens;
  for (auto& open : opens) {
    const bool same = open.AgentHandle == agent && open.ControllerHandle == controller &&
                      open.Attributes == attributes;
    if ((open.Attributes & kHoldingOpens) != 0 && (attributes & kHoldingOpens) != 0) {
      return same ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
    }
    if (same) {
      ++open.OpenCount;
      return EFI_SUCCESS;
    }
  }
  opens.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS Handles::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                                  EFI_HANDLE controller) {
  if (guid == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  Entry* entry = Find(handle, *guid);
  const auto matches = [&](const auto& open) {
    return open.AgentHandle == agent && open.ControllerHandle == controller;
  };
  return entry != nullptr && std::erase_if(entry->opens, matches) != 0 ? EFI_SUCCESS
                                                                       : EFI_NOT_FOUND;
}

EFI_STATUS Handles::OpenInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count) {
  const Entry* entry = Find(handle, *guid);
  if (entry == nullptr) return EFI_NOT_FOUND;
  *count = entry->opens.size();
  return pool_.Give(Pack(entry->opens), entries);
}

EFI_STATUS Handles::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
  if (!Exists(handle) || guids == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  std::vector<EFI_GUID*> found;
  for (auto& [place, entry] : entries_) {
    if (entry.handle == handle) found.push_back(&entry.guid);
  }
  *count = found.size();
  return pool_.Give(Pack(found), guids);
}

EFI_STATUS Handles::Connect(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*,
                            BOOLEAN) {
  if (!Exists(controller)) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (const auto driver = drivers_.find(controller); driver != drivers_.end()) {
    status = driver->second();
  } else if (onConnect) {
    status = onConnect(controller);
  }
  // Drivers that a test loads offer themselves by binding, as on a real firmware. A Start may
  // install further bindings, which this connection does not offer the controller.
  std::vector<EFI_DRIVER_BINDING_PROTOCOL*> bindings;
  for (const auto& [place, entry] : entries_) {
    if (entry.guid == EFI_DRIVER_BINDING_PROTOCOL::kGuid)
      bindings.push_back(static_cast<EFI_DRIVER_BINDING_PROTOCOL*>(entry.interface));
  }
  for (EFI_DRIVER_BINDING_PROTOCOL* binding : bindings) {
    if (IsError(binding->Supported(binding, controller, nullptr))) continue;
    if (!IsError(binding->Start(binding, controller, nullptr))) status = EFI_SUCCESS;
  }
  return status;
}

EFI_STATUS Handles::Disconnect(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
  if (!Exists(controller)) return EFI_INVALID_PARAMETER;
  return onDisconnect ? onDisconnect(controller) : EFI_SUCCESS;
}

bool Handles::Exists(EFI_HANDLE handle) const {
  return std::ranges::any_of(entries_,
                             [&](const auto& placed) { return placed.second.handle == handle; });
}

Handles::Entry* Handles::Find(EFI_HANDLE handle, const EFI_GUID& guid) {
  for (auto& [place, entry] : entries_) {
    if (entry.handle == handle && entry.guid == guid) return &entry;
  }
  return nullptr;
}

void Handles::Add(const Entry& entry) {
  entries_[installations_.size()] = entry;
  installations_.push_back(entry.guid);
  std::erase_if(registrations_,
                [this](const auto& keyed) { return !events_.Exists(keyed.second.event); });
  const EFI_TPL tpl = events_.RaiseTpl(TPL_HIGH_LEVEL);
  for (const auto& [key, registration] : registrations_) {
    if (registration.guid == entry.guid) events_.SignalEvent(registration.event);
  }
  events_.RestoreTpl(tpl);
}

EFI_STATUS Handles::CheckRemovable(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
  if (guid == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const Entry* entry = Find(handle, *guid);
  if (entry == nullptr || entry->interface != interface) return EFI_NOT_FOUND;
  const auto holds = [](const auto& open) { return (open.Attributes & kHoldingOpens) != 0; };
  return std::ranges::any_of(entry->opens, holds) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
}

void Handles::Erase(EFI_HANDLE handle, const EFI_GUID& guid) {
  const Entry* entry = Find(handle, guid);
  std::erase_if(entries_, [entry](const auto& placed) { return &placed.second == entry; });
}

// As on real firmware, a new registration also finds what was installed before it.
const Handles::Entry* Handles::TakeArrival(void* registration) {
  const auto found = registrations_.find(registration);
  if (found == registrations_.end()) return nullptr;
  Registration& waiting = found->second;
  for (const auto& [place, entry] : entries_) {
    if (place < waiting.nextEntry || entry.guid != waiting.guid) continue;
    waiting.nextEntry = place + 1;
    return &entry;
  }
  return nullptr;
}

std::vector<EFI_HANDLE> Handles::Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                        void* key) {
  if (search == AllHandles) return All();
  if (search == ByProtocol) return With(*guid);
  const Entry* arrival = TakeArrival(key);
  if (arrival == nullptr) return {};
  return {arrival->handle};
}

std::optional<EFI_STATUS> Handles::TakeRefusal(EFI_LOCATE_SEARCH_TYPE search,
                                               const EFI_GUID* guid) {
  if (search != ByProtocol || guid == nullptr) return std::nullopt;
  const auto refusal =
      std::ranges::find(refusedSearches_, *guid, &decltype(refusedSearches_)::value_type::first);
  if (refusal == refusedSearches_.end()) return std::nullopt;
  const EFI_STATUS status = refusal->second;
  refusedSearches_.erase(refusal);
  return status;
}

}  // namespace sim
