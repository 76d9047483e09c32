// The list of the drives with a security feature, and their names.
#include <algorithm>
#include <optional>
#include <span>

#include "engine/base/format_text.h"
#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "engine/base/languages.h"
#include "engine/base/text.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"
#include "post/drive_security/drive_security.h"

HDD_SECURITY_DRIVE* gHddDrives = nullptr;
uint16_t gHddDriveCount = 0;

namespace {

constexpr size_t kDisplayNameSize = 60;

// Storage behind gHddDrives.
Buffer gDriveArray;

std::u16string GetDriveModelName(const HddSecurityProtocol& security) {
  if (security.deviceData == nullptr) return {};
  std::string_view model(security.deviceData->model, kHddModelLength);
  model = model.substr(0, model.find('\0'));
  return AsciiToWide(model.substr(0, model.find_last_not_of(' ') + 1));
}

std::u16string MakeDisplayName(HddBusType bus, std::optional<uint32_t> port, size_t position,
                               const std::u16string& model) {
  if (bus == HddBusType::Other) return model;
  if (port) return FormatTextN(kDisplayNameSize, u"%s%d:%s", u"P", *port, model);
  return FormatTextN(kDisplayNameSize, u"%s%d:%s", GetString(StringId::Hdd), position, model);
}

// A drive can arrive before the language table exists, so the package's own list comes first.
uint16_t AddDriveString(const std::u16string& text) {
  uint16_t id = 0;
  const std::string languages = GetHiiLanguages(gHiiHandle);
  for (const std::string_view language : SplitLanguageList(languages)) {
    const uint16_t stored = SetHiiStringInLanguage(gHiiHandle, id, language, text);
    if (id == 0 && stored != kInvalidStringId) id = stored;
  }
  return id != 0 ? id : NewHiiStringAllLanguages(gHiiHandle, text);
}

bool IsBehindPci(EFI_HANDLE handle) {
  return std::ranges::any_of(
      SplitDevicePath(DevicePathOfHandle(handle)),
      [](const DEVICE_PATH_NODE& node) { return node.Kind() == PathNode::Pci; });
}

// Nothing for a drive that cannot be handled.
std::optional<HDD_SECURITY_DRIVE> DescribeDrive(EFI_HANDLE handle, size_t position) {
  auto* security = HandleProtocol<HddSecurityProtocol>(handle);
  if (security == nullptr) return std::nullopt;
  security->driveCount = &gHddDriveCount;
  security->drives = &gHddDrives;

  std::optional<uint32_t> port;
  if (security->busType == HddBusType::Ahci) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    if (disk == nullptr) return std::nullopt;
    uint32_t channel = 0;
    uint32_t device = 0;
    if (!IsError(disk->WhichIde(disk, &channel, &device))) port = channel;
  }
  uint16_t status = 0;
  if (!IsBehindPci(handle) || IsError(security->GetStatus(security, &status))) return std::nullopt;

  HDD_SECURITY_DRIVE drive{.security = security,
                           .strings = gHiiHandle,
                           .locked = (status & HddStatus::kLocked) != 0,
                           .handle = handle};
  if (const std::u16string model = GetDriveModelName(*security); !model.empty()) {
    drive.modelNameId = AddDriveString(model);
    drive.displayNameId = AddDriveString(MakeDisplayName(security->busType, port, position, model));
  }
  return drive;
}

}  // namespace

uint16_t EnumerateHddSecurityDevices() {
  const HANDLE_SEARCH handles = LocateHandles<HddSecurityProtocol>();
  // A failed search says nothing of the drives: the known ones, and what was typed for them, stay.
  if (handles.Failed()) return gHddDriveCount;
  const std::span known(gHddDrives, gHddDriveCount);
  if (std::ranges::equal(handles, known, {}, {}, &HDD_SECURITY_DRIVE::handle)) {
    return gHddDriveCount;
  }

  Buffer array = Buffer::Allocate(handles.size() * sizeof(HDD_SECURITY_DRIVE));
  const auto drives = array.As<HDD_SECURITY_DRIVE>();
  uint16_t count = 0;
  for (size_t i = 0; i < drives.size(); ++i) {
    const auto old = std::ranges::find(known, handles[i], &HDD_SECURITY_DRIVE::handle);
    if (old != known.end()) {
      drives[count++] = *old;
    } else if (const auto drive = DescribeDrive(handles[i], count)) {
      drives[count++] = *drive;
    }
  }

  gDriveArray.Wipe();
  gDriveArray = std::move(array);
  gHddDrives = count != 0 ? drives.data() : nullptr;
  gHddDriveCount = count;
  return count;
}

HDD_SECURITY_DRIVE* GetHddSecurityDrive(size_t index) {
  if (gHddDrives == nullptr) EnumerateHddSecurityDevices();
  return index < gHddDriveCount ? &gHddDrives[index] : nullptr;
}
