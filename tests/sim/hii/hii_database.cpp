/*
 * Keeps package lists in a map from handle to PackageList and offers them through the HII database
 * protocol. A packed list is split into packages, and Insert files each one: string packages are
 * decoded into StringTables, the others stay as bytes. Reading goes the other way through
 * AllPackages, which encodes the tables again. Insert, RemovePackages and the export tell the
 * registered listeners through Notify, so listener code runs in the middle of these calls.
 */
#include "tests/sim/hii/hii_database.h"

#include <algorithm>

#include "tests/sim/fatal.h"

namespace sim {
namespace {

// Copies the packages out of a packed list, without its end package. A list that reaches
// PackageLength with no end package is accepted too. A null list or a package with a bad length
// gives nothing.
std::optional<std::vector<Bytes>> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  if (list == nullptr) return std::nullopt;
  const ByteView bytes(reinterpret_cast<const uint8_t*>(list), list->PackageLength);
  std::vector<Bytes> packages;
  for (size_t offset = sizeof(*list); offset < bytes.size();) {
    const auto header = Unpack<EFI_HII_PACKAGE_HEADER>(bytes, offset);
    if (header.Type == EFI_HII_PACKAGE_END) break;
    // The length includes the header, and a length of 0 would keep the loop at the same offset
    // forever. The subtraction cannot wrap, as offset is below the size here.
    if (header.Length < sizeof(header) || header.Length > bytes.size() - offset)
      return std::nullopt;
    packages.push_back(ToBytes(bytes.subspan(offset, header.Length)));
    offset += header.Length;
  }
  return packages;
}

bool HasPackage(const PackageList& list, uint8_t type, const EFI_GUID* guid) {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (type == EFI_HII_PACKAGE_STRINGS) return !list.languages.empty();
  return std::ranges::any_of(list.packages, [&](const Bytes& package) {
    return TypeOfPackage(package) == type &&
           (guid == nullptr || Unpack<EFI_GUID>(package, sizeof(EFI_HII_PACKAGE_HEADER)) == *guid);
  });
}

}  // namespace

// The string packages come last and are encoded from the tables as they stand now, so they show
// changes made since the list was added.
std::vector<Bytes> PackageList::AllPackages() const {
  std::vector<Bytes> all = packages;
  for (const StringTable& table : languages) all.push_back(table.ToPackage());
  return all;
}

HiiDatabase::HiiDatabase(Handles& handles)
    : handles_(handles),
      protocol_{{.NewPackageList = kMethod<&HiiDatabase::NewPackageList>,
                 .RemovePackageList = kMethod<&HiiDatabase::RemovePackageList>,
                 .UpdatePackageList = kMethod<&HiiDatabase::UpdatePackageList>,
                 .ListPackageLists = kMethod<&HiiDatabase::ListPackageLists>,
                 .ExportPackageLists = kMethod<&HiiDatabase::ExportPackageLists>,
                 .RegisterPackageNotify = kMethod<&HiiDatabase::RegisterPackageNotify>,
                 .UnregisterPackageNotify = kMethod<&HiiDatabase::UnregisterPackageNotify>,
                 .GetPackageListHandle = kMethod<&HiiDatabase::GetPackageListHandle>},
                this} {
  handles.Install(protocol_.Get());
}

EFI_HII_HANDLE HiiDatabase::Add(ByteView packageList, EFI_HANDLE driver) {
  EFI_HII_HANDLE handle = nullptr;
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data());
  if (IsError(NewPackageList(header, driver, &handle)))
    Fatal("the package list is malformed, or there already");
  return handle;
}

PackageList* HiiDatabase::Find(EFI_HII_HANDLE handle) {
  const auto found = lists_.find(handle);
  return found != lists_.end() ? &found->second : nullptr;
}

// A driver can add a list GUID only once; the same GUID under another driver makes a separate
// list. If the driver's handle has a device path, a package for it is added to those of the
// caller.
EFI_STATUS HiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                                       EFI_HII_HANDLE* handle) {
  auto packages = SplitPackages(list);
  if (!packages || handle == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_GUID guid = list->PackageListGuid;
  for (const auto& [other, existing] : lists_) {
    if (existing.guid == guid && existing.driver == driver) return EFI_INVALID_PARAMETER;
  }
  if (const Bytes path = handles_.PathOf(driver); !path.empty()) {
    packages->push_back(MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, path));
  }
  EFI_HII_HANDLE added = NewToken();
  // The entry must exist before the first Insert, which looks it up by handle.
  lists_[added] = {guid, driver};
  for (const Bytes& package : *packages) Insert(added, package, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  *handle = added;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  const PackageList* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // AllPackages returns a copy, so the loop survives the removals. The first package of a type
  // takes all others of that type along; for a second one RemovePackages finds nothing, and
  // listeners are not told twice.
  for (const Bytes& package : list->AllPackages()) RemovePackages(handle, TypeOfPackage(package));
  lists_.erase(handle);
  return EFI_SUCCESS;
}

// The new packages replace all those of their types.
EFI_STATUS HiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle,
                                          const EFI_HII_PACKAGE_LIST_HEADER* list) {
  const auto packages = SplitPackages(list);
  if (!packages) return EFI_INVALID_PARAMETER;
  if (Find(handle) == nullptr) return EFI_NOT_FOUND;
  // All removals come before the first Insert. In a single loop, the second of two new string
  // packages would wipe out the first.
  for (const Bytes& package : *packages) RemovePackages(handle, TypeOfPackage(package));
  for (const Bytes& package : *packages) Insert(handle, package, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

void HiiDatabase::Insert(EFI_HII_HANDLE handle, const Bytes& package,
                         EFI_HII_DATABASE_NOTIFY_TYPE notifyType) {
  PackageList& list = lists_.at(handle);
  if (TypeOfPackage(package) != EFI_HII_PACKAGE_STRINGS) {
    list.packages.push_back(package);
  } else if (auto table = StringTable::Parse(package)) {
    list.languages.push_back(std::move(*table));
  } else {
    Fatal("a string package is malformed");
  }
  Notify(handle, package, notifyType);
}

// Listeners hear of a package while it is still there.
void HiiDatabase::RemovePackages(EFI_HII_HANDLE handle, uint8_t type) {
  PackageList& list = lists_.at(handle);
  const auto isOfType = [type](const Bytes& package) { return TypeOfPackage(package) == type; };
  // Walks a copy, since a listener may call back into the database. Only the string type needs the
  // tables encoded.
  for (const Bytes& package :
       type == EFI_HII_PACKAGE_STRINGS ? list.AllPackages() : std::vector(list.packages)) {
    if (isOfType(package)) Notify(handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, isOfType);
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

void HiiDatabase::Notify(EFI_HII_HANDLE handle, const Bytes& package,
                         EFI_HII_DATABASE_NOTIFY_TYPE notifyType) {
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data());
  // Iterates over a copy, so a listener may register or unregister during the call. One removed
  // meanwhile is still called this time, a new one is not.
  for (const auto& [key, listener] : std::map(listeners_)) {
    if (listener.packageType == header->Type && listener.notifyType == notifyType) {
      listener.notify(header->Type, nullptr, header, handle, notifyType);
    }
  }
}

EFI_STATUS HiiDatabase::ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                                         EFI_HII_HANDLE* buffer) {
  // The GUID must be given for GUID packages and for no other type.
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> found;
  for (const auto& [handle, list] : lists_) {
    if (HasPackage(list, type, guid)) found.push_back(handle);
  }
  return found.empty() ? EFI_NOT_FOUND : CopyOut(Pack(found), size, buffer);
}

EFI_STATUS HiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                           EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  if (handle != nullptr && Find(handle) == nullptr) return EFI_NOT_FOUND;
  Bytes exported;
  for (const auto& [listed, list] : lists_) {
    if (handle != nullptr && handle != listed) continue;
    const std::vector<Bytes> packages = list.AllPackages();
    // Listeners are told before CopyOut looks at the buffer, so they hear of an export whatever
    // CopyOut then answers. With a null handle the lists follow one another, each with its own
    // header and end package.
    for (const Bytes& package : packages)
      Notify(listed, package, EFI_HII_DATABASE_NOTIFY_EXPORT_PACK);
    Append(exported, MakePackageList(list.guid, packages));
  }
  return CopyOut(exported, size, buffer);
}

EFI_STATUS HiiDatabase::RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                              EFI_HII_DATABASE_NOTIFY notify,
                                              EFI_HII_DATABASE_NOTIFY_TYPE notifyType,
                                              EFI_HANDLE* listener) {
  if (listener == nullptr || (type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr))
    return EFI_INVALID_PARAMETER;
  *listener = NewToken();
  listeners_[*listener] = {type, notify, notifyType};
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UnregisterPackageNotify(EFI_HANDLE listener) {
  return listeners_.erase(listener) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const PackageList* list = Find(handle);
  // An unknown handle is an invalid parameter here, not EFI_NOT_FOUND as in RemovePackageList.
  if (list == nullptr || driver == nullptr) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

}  // namespace sim
