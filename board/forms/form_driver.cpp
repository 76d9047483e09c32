#include "board/forms/form_driver.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

const EFI_HII_PACKAGE_LIST_HEADER* AsPackageList(ByteView bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data());
}

}  // namespace

std::u16string Widen(std::string_view latin1) {
  const ByteView bytes = BytesOfRange(latin1);
  return {bytes.begin(), bytes.end()};
}

EFI_STATUS FormDriver::Start(ByteView packageList, EFI_HII_CONFIG_ACCESS_PROTOCOL* access) {
  database_ = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database_) return EFI_NOT_FOUND;
  Buffer path =
      AddDevicePathNode({}, PathNode::HardwareVendor, packageList.first(sizeof(EFI_GUID)));
  if (!path) return EFI_OUT_OF_RESOURCES;

  EFI_HANDLE driver = nullptr;
  EFI_STATUS status =
      InstallProtocol(driver, reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Release()));
  if (!IsError(status)) status = InstallProtocol(driver, access);
  if (IsError(status)) return status;
  return database_->NewPackageList(database_, AsPackageList(packageList), driver, &hii_);
}

EFI_STATUS FormDriver::ReplaceForms(ByteView packageList) const {
  constexpr size_t kHeaderSize = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
  constexpr EFI_HII_PACKAGE_HEADER kEnd{sizeof(kEnd), EFI_HII_PACKAGE_END};
  const size_t formsSize = ReadAt<EFI_HII_PACKAGE_HEADER>(packageList, kHeaderSize).Length;
  Buffer update = Buffer::Copy(packageList.first(kHeaderSize + formsSize));
  if (!update || !update.Append(BytesOf(kEnd))) return EFI_OUT_OF_RESOURCES;
  update.As<EFI_HII_PACKAGE_LIST_HEADER>().front().PackageLength = update.size();
  return database_->UpdatePackageList(database_, hii_, AsPackageList(update.View()));
}

void FormDriver::SetText(FormText id, const std::u16string& text) const {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char languages[128];
  size_t size = sizeof(languages);
  if (!strings || IsError(strings->GetLanguages(strings, hii_, languages, &size))) return;
  const char* end = languages + std::strlen(languages);
  std::ranges::replace(languages, ';', '\0');
  for (const char* code = languages; code < end; code += std::strlen(code) + 1) {
    strings->SetString(strings, hii_, static_cast<EFI_STRING_ID>(id), code, text.c_str(), nullptr);
  }
}

}  // namespace board
