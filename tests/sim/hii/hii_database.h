// The HII database.
#pragma once

#include <map>
#include <vector>

#include "tests/sim/core/handles.h"
#include "tests/sim/hii/packages.h"

namespace sim {

// A package list in the form the simulator works on, with StringTables in place of string
// packages. The images are not part of AllPackages, so neither exports nor notifications carry
// them.
struct PackageList {
  struct Image {
    uint32_t flags;
    uint16_t width;
    uint16_t height;
    Bytes pixels;
  };

  // Together with driver this identifies the list: NewPackageList refuses a second one with the
  // same pair.
  EFI_GUID guid;
  EFI_HANDLE driver;
  std::vector<Bytes> packages;  // all but the string packages
  std::vector<StringTable> languages;
  std::vector<Image> images;  // those added through the image protocol, from id 1

  std::vector<Bytes> AllPackages() const;
};

// Owns the lists and uses tokens from NewToken as their handles. HiiStrings and HiiPictures change
// a list directly through Find, and listeners are not told of that.
class HiiDatabase : Pinned {
 public:
  explicit HiiDatabase(Handles& handles);

  // A list that the database refuses is fatal.
  EFI_HII_HANDLE Add(ByteView packageList, EFI_HANDLE driver = nullptr);
  // Null for an unknown handle. The pointer stays valid while other lists come and go, as map
  // nodes do not move, but not beyond the removal of its own list.
  PackageList* Find(EFI_HII_HANDLE handle);
  const std::map<EFI_HII_HANDLE, PackageList>& Lists() const { return lists_; }
  size_t ListenerCount() const { return listeners_.size(); }

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                            EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);

 private:
  struct Listener {
    uint8_t packageType;
    EFI_HII_DATABASE_NOTIFY notify;
    EFI_HII_DATABASE_NOTIFY_TYPE notifyType;
  };

  // The handle must already be in lists_, here and in RemovePackages, or at() throws.
  void Insert(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE notifyType);
  void RemovePackages(EFI_HII_HANDLE handle, uint8_t type);
  void Notify(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

  EFI_STATUS ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                              EFI_HII_HANDLE* buffer);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                   EFI_HII_DATABASE_NOTIFY notify,
                                   EFI_HII_DATABASE_NOTIFY_TYPE notifyType, EFI_HANDLE* listener);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE listener);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  Handles& handles_;
  std::map<EFI_HII_HANDLE, PackageList> lists_;
  std::map<EFI_HANDLE, Listener> listeners_;
  Interface<EFI_HII_DATABASE_PROTOCOL> protocol_;
};

// The type is the top byte of the package's first four, above the 24-bit length.
inline uint8_t TypeOfPackage(ByteView package) {
  return Unpack<EFI_HII_PACKAGE_HEADER>(package).Type;
}

}  // namespace sim
