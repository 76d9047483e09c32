#include "engine/forms/form_packages.h"

#include "engine/base/hii_services.h"
#include "engine/browser/form_browser.h"
#include "engine/model/setup_data.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/device_path_to_text.h"
#include "platform/uefi/services.h"

namespace {

// `fetch` is asked for the size, and then for the bytes.
template <typename Fetch>
Buffer FetchSized(Fetch fetch) {
  size_t size = 0;
  if (fetch(&size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer bytes = Buffer::Allocate(size);
  if (!bytes || IsError(fetch(&size, bytes.data()))) return {};
  bytes.Truncate(size);
  return bytes;
}

FORMSET_ID GetFormSetClass(const Opcode& formSet) {
  FORMSET_ID id{.guid = formSet.As<EFI_IFR_FORM_SET>().Guid};
  for (const Opcode& opcode : formSet.Children()) {
    if (!opcode.Is(IfrOp::Guid)) continue;
    const auto extension = opcode.As<EFI_IFR_GUID_CLASS>();
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) id.formSetClass = extension.Class;
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) {
      id.subclass = extension.Class;
      break;
    }
  }
  return id;
}

}  // namespace

std::vector<EFI_HII_HANDLE> ListHiiHandles() {
  const Buffer list = FetchSized([](size_t* size, void* handles) {
    return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                          static_cast<EFI_HII_HANDLE*>(handles));
  });
  const auto handles = list.As<EFI_HII_HANDLE>();
  return {handles.begin(), handles.end()};
}

std::optional<FORMSET_INFO> ReadFormPackage(EFI_HII_HANDLE hiiHandle, ByteView package) {
  ByteReader in(package);
  if (in.Read<EFI_HII_PACKAGE_HEADER>().Type != EFI_HII_PACKAGE_FORMS) return std::nullopt;
  const Opcode formSet = Opcode::Parse(in.Rest());
  if (!formSet.Is(IfrOp::FormSet)) return std::nullopt;
  return FORMSET_INFO{hiiHandle, formSet, package.size(), GetFormSetClass(formSet)};
}

std::optional<FORMSET_INFO> ExportFormPackage(EFI_HII_HANDLE hiiHandle) {
  // A null handle would export the whole database.
  if (!hiiHandle) return std::nullopt;
  const Buffer list = FetchSized([hiiHandle](size_t* size, void* bytes) {
    return gHiiDatabase->ExportPackageLists(gHiiDatabase, hiiHandle, size,
                                            static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(bytes));
  });
  ByteReader in(list.View());
  in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  while (true) {
    const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(list.View(), in.Offset());
    const ByteView package = in.Bytes(header.Length);
    if (package.size() < sizeof(header) || header.Type == EFI_HII_PACKAGE_END) return std::nullopt;
    if (header.Type == EFI_HII_PACKAGE_FORMS) return ReadFormPackage(hiiHandle, package);
  }
}

std::vector<FORMSET_INFO> EnumerateFormSetHandles() {
  std::vector<FORMSET_INFO> formSets;
  for (EFI_HII_HANDLE handle : gSendFormHandles.empty() ? ListHiiHandles() : gSendFormHandles) {
    if (const auto info = ExportFormPackage(handle)) formSets.push_back(*info);
  }
  return formSets;
}

EFI_HANDLE GetDriverHandle(EFI_HII_HANDLE hiiHandle) {
  EFI_HANDLE driver = nullptr;
  if (!hiiHandle || IsError(gHiiDatabase->GetPackageListHandle(gHiiDatabase, hiiHandle, &driver))) {
    return nullptr;
  }
  return driver;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* GetConfigAccess(EFI_HII_HANDLE hiiHandle) {
  EFI_HANDLE driver = GetDriverHandle(hiiHandle);
  return driver ? HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver) : nullptr;
}

ByteView GetDriverDevicePath(EFI_HII_HANDLE hiiHandle) {
  EFI_HANDLE driver = GetDriverHandle(hiiHandle);
  return driver ? DevicePathOfHandle(driver) : ByteView{};
}

std::u16string DevicePathToText(ByteView path) {
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!converter || !IsValidDevicePath(path)) return {};
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(AsDevicePath(path), 0, 0));
  return text ? text.get() : u"";
}

std::vector<EFI_HII_HANDLE> FindFormSetsByDevicePath(std::u16string_view pathText) {
  std::vector<EFI_HII_HANDLE> handles;
  if (pathText.empty()) return handles;
  for (const FORMSET_INFO& info : gFormSetInfo) {
    if (FindPageByHandle(info.hiiHandle) &&
        DevicePathToText(GetDriverDevicePath(info.hiiHandle)) == pathText) {
      handles.push_back(info.hiiHandle);
    }
  }
  return handles;
}
