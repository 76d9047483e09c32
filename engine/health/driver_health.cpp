#include "engine/health/driver_health.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/forms/form_packages.h"
#include "engine/model/setup_data.h"
#include "platform/protocols/post_services.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variables.h"

std::vector<DRIVER_HEALTH_ITEM> gDriverHealthList;

namespace {

using Health = EFI_DRIVER_HEALTH_STATUS;

constexpr EFI_GUID kControllerCountGuid = "58279C2D-FB19-466E-B42E-CD437016DC25"_guid;
constexpr size_t kMaxMessages = 15;

constexpr std::array<std::u16string_view, 6> kStatusTexts = {
    u"Healthy", u"Repair Required",    u"Configuration Required",
    u"Failed",  u"Reconnect Required", u"Reboot Required"};

// The driver whose controllers gDriverHealthList holds, and its place among the health drivers.
EFI_HANDLE gCurrentDriver = nullptr;
size_t gCurrentDriverIndex = SIZE_MAX;

EFI_DRIVER_HEALTH_PROTOCOL* HealthOf(EFI_HANDLE driver) {
  return driver != nullptr ? HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver) : nullptr;
}

EFI_STATUS GetStatus(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child, Health& status) {
  auto* health = HealthOf(driver);
  if (health == nullptr) return EFI_UNSUPPORTED;
  return health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr);
}

EFI_STATUS Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* health = HealthOf(driver);
  return health != nullptr ? health->Repair(health, controller, child, nullptr) : EFI_UNSUPPORTED;
}

// Reads the item's status again, and shows what its driver has to say. Returns the driver's form.
EFI_HII_HANDLE Examine(DRIVER_HEALTH_ITEM& item) {
  auto* health = HealthOf(gCurrentDriver);
  Health status = item.status;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  EFI_HII_HANDLE form = nullptr;
  if (health == nullptr || IsError(health->GetHealthStatus(health, item.controller, item.child,
                                                           &status, &messages, &form))) {
    return nullptr;
  }
  item.status = status;
  ShowDriverHealthMessages(messages);
  FreePoolAndClear(messages);
  return form;
}

EFI_HANDLE NthDriver(const std::vector<EFI_HANDLE>& drivers, size_t n) {
  for (const EFI_HANDLE handle : drivers) {
    if (HealthOf(handle) != nullptr && n-- == 0) return handle;
  }
  return nullptr;
}

EFI_HANDLE FindDriver(size_t n) {
  return NthDriver(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>(), n);
}

std::u16string WithStatus(const std::u16string& name, Health status) {
  const auto index = static_cast<size_t>(status);
  return FormatText(u"%s     %s", name, index < kStatusTexts.size() ? kStatusTexts[index] : u"");
}

// The driver's name for itself or, with a controller, for that; in its first language.
std::optional<std::u16string> AskName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  if (names == nullptr || names->SupportedLanguages == nullptr) return std::nullopt;
  const std::string_view languages = names->SupportedLanguages;
  const std::string language(languages.substr(0, languages.find(';')));
  const char16_t* name = nullptr;
  const EFI_STATUS status =
      controller == nullptr
          ? names->GetDriverName(names, language.c_str(), &name)
          : names->GetControllerName(names, controller, child, language.c_str(), &name);
  if (IsError(status) || name == nullptr) return std::nullopt;
  return name;
}

// True when the first button was chosen.
bool ShowBox(const std::u16string& text, uint8_t type) {
  const auto* services = LocateProtocol<PostServicesProtocol>();
  uint8_t answer = 1;
  return services != nullptr &&
         !IsError(services->ShowGraphicsMessageBox(GetString(StringId::DriverHealth).c_str(),
                                                   text.c_str(), type, &answer)) &&
         answer == 0;
}

bool Confirm(StringId question) { return ShowBox(GetString(question), MessageBoxType::kOkCancel); }

void LinkConfigurationPage(CONTROL_INFO& control, EFI_HII_HANDLE form) {
  PAGE_INFO* page = form != nullptr ? FindPageByHandle(form) : nullptr;
  if (page == nullptr) return;
  control.destinationPageId = page->pageId;
  page->topLevel = false;
  page->parentPageId = control.pageId;
}

void RepairAllAndReset() {
  for (const DRIVER_HEALTH_ITEM& item : std::exchange(gDriverHealthList, {})) {
    if (item.status == Health::RepairRequired) Repair(gCurrentDriver, item.controller, item.child);
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

constexpr uint32_t kByDriverModel =
    EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;

// Who has opened the protocols of `handle` as a driver or for a child.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListDriverOpens(EFI_HANDLE handle) {
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
  EFI_GUID** protocols = nullptr;
  size_t protocolCount = 0;
  if (IsError(gBS->ProtocolsPerHandle(handle, &protocols, &protocolCount))) return opens;
  for (const EFI_GUID* protocol : std::span(protocols, protocolCount)) {
    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
    size_t count = 0;
    if (IsError(gBS->OpenProtocolInformation(handle, protocol, &entries, &count))) continue;
    std::copy_if(entries, entries + count, std::back_inserter(opens),
                 [](const auto& entry) { return (entry.Attributes & kByDriverModel) != 0; });
    FreePoolAndClear(entries);
  }
  FreePoolAndClear(protocols);
  return opens;
}

// Follows the agents that have opened the driver's protocols, each of them once.
bool LeadsToDevice(EFI_HANDLE driver, EFI_HANDLE device) {
  std::vector<EFI_HANDLE> reached = {driver};
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const auto& open : ListDriverOpens(reached[i])) {
      if (open.AgentHandle == device || open.ControllerHandle == device) return true;
      if (std::ranges::find(reached, open.AgentHandle) == reached.end()) {
        reached.push_back(open.AgentHandle);
      }
    }
  }
  return false;
}

// The usual case: the driver has opened one of the device's own protocols.
bool HasOpenedDevice(EFI_HANDLE driver, EFI_HANDLE device) {
  return std::ranges::any_of(ListDriverOpens(device),
                             [&](const auto& open) { return open.AgentHandle == driver; });
}

EFI_STATUS PublishControllerCount() {
  return WriteVariable(u"DrvHealthCtrlCnt", kControllerCountGuid, kVolatileVariable,
                       BytesOf(uint64_t{gDriverHealthList.size()}));
}

// A search that fails says nothing of what is there, so the list of the same driver stays as it
// was. Another driver gets none: its page must neither show nor act on the last one's controllers.
EFI_STATUS ListAfterFailedSearch(bool sameDriver, size_t n, EFI_HANDLE driver, EFI_STATUS failure) {
  gCurrentDriverIndex = n;
  if (sameDriver) return failure;
  DebugPrint("The controllers of health driver %lu could not be listed: %r\n", n, failure);
  gDriverHealthList.clear();
  gCurrentDriver = driver;
  PublishControllerCount();
  return failure;
}

}  // namespace

std::u16string GetDriverHealthLine(size_t n) {
  const EFI_HANDLE driver = FindDriver(n);
  if (driver == nullptr) return {};
  Health status{};
  const bool known = !IsError(GetStatus(driver, nullptr, nullptr, status));
  auto name = AskName(driver, nullptr, nullptr);
  if (!name) {
    const ByteView path = DevicePathOfHandle(driver);
    if (path.empty()) return FormatText(u"Driver At Handle %x", driver);
    name = DevicePathToText(path);
  }
  return known ? WithStatus(*name, status) : *name;
}

EFI_STATUS BuildDriverHealthList(size_t n) {
  const HANDLE_SEARCH drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
  if (drivers.Failed()) {
    return ListAfterFailedSearch(n == gCurrentDriverIndex, n, nullptr, drivers.status);
  }
  const EFI_HANDLE driver = NthDriver(drivers, n);
  const HANDLE_SEARCH handles = LocateAllHandles();
  if (handles.Failed()) {
    return ListAfterFailedSearch(driver != nullptr && driver == gCurrentDriver, n, driver,
                                 handles.status);
  }

  gDriverHealthList.clear();
  gCurrentDriver = driver;
  gCurrentDriverIndex = n;
  const auto add = [](EFI_HANDLE controller, EFI_HANDLE child) {
    Health status{};
    if (IsError(GetStatus(gCurrentDriver, controller, child, status))) return false;
    gDriverHealthList.push_back({controller, child, status});
    return true;
  };
  for (const EFI_HANDLE controller : handles) {
    if (!add(controller, nullptr)) continue;
    for (const EFI_HANDLE child : handles) add(controller, child);
  }
  return PublishControllerCount();
}

std::u16string GetControllerHealthLine(DRIVER_HEALTH_ITEM& item) {
  Health status{};
  if (IsError(GetStatus(gCurrentDriver, item.controller, item.child, status))) return {};
  item.status = status;
  const auto name = AskName(gCurrentDriver, item.controller, item.child);
  return WithStatus(
      name.value_or(FormatText(u"Controller %x Child %x", item.controller, item.child)), status);
}

// Each step may leave a status that a later one acts on.
void ProcessDriverHealthItem(CONTROL_INFO& control, size_t index) {
  if (LocateProtocol<PostServicesProtocol>() == nullptr || index >= gDriverHealthList.size())
    return;
  DRIVER_HEALTH_ITEM item = gDriverHealthList[index];
  std::optional<EFI_HII_HANDLE> form;  // Set once the driver has been heard.

  if (item.status == Health::Healthy) form = Examine(item);
  if (item.status == Health::RepairRequired &&
      !IsError(Repair(gCurrentDriver, item.controller, item.child))) {
    form = Examine(item);
  }
  if (!form && (item.status == Health::ConfigurationRequired || item.status == Health::Failed)) {
    form = Examine(item);
  }
  if (item.status == Health::ConfigurationRequired) LinkConfigurationPage(control, *form);
  if (index < gDriverHealthList.size()) gDriverHealthList[index].status = item.status;

  if (item.status == Health::ReconnectRequired && Confirm(StringId::ProceedWithReconnect)) {
    gBS->DisconnectController(item.controller, nullptr, nullptr);
    gBS->ConnectController(item.controller, nullptr, nullptr, true);
  }
  if (item.status == Health::RebootRequired && Confirm(StringId::ProceedWithReboot)) {
    RepairAllAndReset();
  }
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  if (messages == nullptr) return;
  std::u16string text;
  for (size_t i = 0; i < kMaxMessages && messages[i].HiiHandle != nullptr; ++i) {
    if (messages[i].StringId == kInvalidStringId) continue;
    text += GetHiiStringById(messages[i].HiiHandle, messages[i].StringId) + u"\n";
  }
  if (!text.empty()) ShowBox(text, MessageBoxType::kOk);
}

EFI_HANDLE FindHealthDriverOfDevice(EFI_HANDLE device) {
  for (const EFI_HANDLE driver : LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    if (HasOpenedDevice(driver, device) || LeadsToDevice(driver, device)) return driver;
  }
  return nullptr;
}

EFI_STATUS RepairBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE device = nullptr;
  EFI_STATUS result = gBS->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &device);
  if (IsError(result)) return result;

  const EFI_HANDLE driver = FindHealthDriverOfDevice(device);
  Health status{};
  result = GetStatus(driver, device, nullptr, status);
  if (IsError(result)) return result;
  if (LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>() == nullptr) return EFI_NOT_FOUND;

  if (status == Health::RepairRequired && IsError(Repair(driver, device, nullptr))) {
    return EFI_UNSUPPORTED;
  }
  const bool healthy =
      !IsError(GetStatus(driver, device, nullptr, status)) && status == Health::Healthy;
  return healthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
