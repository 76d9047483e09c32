#include "post/boot/boot_launch.h"

#include "engine/boot_options/boot_entries.h"
#include "engine/boot_options/boot_media.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "platform/protocols/boot_variables.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "platform/uefi/file.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_image.h"
#include "post/console/console.h"
#include "post/drive_security/drive_security.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_flow.h"
#include "post/logo/bgrt.h"
#include "post/logo/draw_image.h"
#include "post/logo/post_screen.h"
#include "post/text/screen/screen_buffer.h"

namespace {

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kLoadErrorCode = 0x03051002;
constexpr uint32_t kStartErrorCode = 0x03051003;

// A shell announces itself by one of these.
constexpr EFI_GUID kShellProtocols[] = {"47C7B223-C42A-11D2-8E57-00A0C969723B"_guid,
                                        "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid};
constexpr size_t kShellTextMode = 3;

EFI_EVENT gShellEvents[std::size(kShellProtocols)] = {};

void ShowCursor(bool visible) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, visible);
}

void CloseShellEvents() {
  for (EFI_EVENT& event : gShellEvents) CloseTimer(event);
}

void OnShellStarted(EFI_EVENT, void*) {
  EraseLogo();
  ClearScreen();
  CloseShellEvents();
  ShowCursor(true);
  if (gST->ConOut) gST->ConOut->SetMode(gST->ConOut, kShellTextMode);
}

void RestoreLogoMode() {
  const bool recorded = gLogoScreenSize.width != 0 && gLogoScreenSize.height != 0;
  if (recorded && gLogoScreenSize != GetScreenResolution()) SetClosestGraphicsMode(gLogoScreenSize);
}

void PrepareUefiBoot() {
  RunHook(HookBeforeEfiBoot, CancelBootFlowTimer);
  CloseShellEvents();
  RestoreLogoMode();
  SignalProtocolEvent(kBeforeBootEventGuid);
  for (size_t i = 0; i < std::size(kShellProtocols); ++i) {
    WatchProtocol(gShellEvents[i], kShellProtocols[i], OnShellStarted);
  }
}

void PrepareLegacyBoot() {
  RunHook(HookBeforeLegacyBoot);
  RemoveBgrtTable();
}

EFI_STATUS LaunchDelegated(bool legacy) {
  legacy ? PrepareLegacyBoot() : PrepareUefiBoot();
  const auto* launcher = LocateProtocol<DelegatedLaunchProtocol>();
  const EFI_STATUS status = launcher ? launcher->Launch() : EFI_UNSUPPORTED;
  SignalProtocolEvent(kAfterBootEventGuid);
  return status;
}

void LeaveGraphicsScreen() {
  ScreenMode mode = ScreenMode::Text;
  if (gConsoleControl) gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
  if (mode != ScreenMode::Graphics) return;
  SwitchConsoleToText();
  InvalidateBgrtStatus();
}

EFI_STATUS LaunchLegacy(ByteView path) {
  LeaveGraphicsScreen();
  PrepareLegacyBoot();
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  const EFI_STATUS status =
      bios ? bios->LegacyBoot(bios, AsDevicePath(path), 0, nullptr) : EFI_NOT_FOUND;
  ShowSecureBootViolation(status);
  RunHook(HookAfterLegacyBoot);
  return status;
}

// Whatever the failed image has left on the console goes, and our own text is due again.
void ReclaimConsole() {
  ForgetFlushedScreen();
  ShowCursor(false);
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut) {
    out->SetAttribute(out, EFI_WHITE);
    out->ClearScreen(out);
  }
  MarkScreenDirty();
}

EFI_STATUS LaunchUefi(ByteView path, ByteView loadOptions, bool report) {
  const ScopedApplicationTpl tpl;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadBootImage(path, image);
  if (IsError(status)) {
    if (report) ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kLoadErrorCode);
    return status;
  }

  ShowCursor(false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = const_cast<uint8_t*>(loadOptions.data());
    loaded->LoadOptionsSize = static_cast<uint32_t>(loadOptions.size());
  }
  PrepareUefiBoot();
  status = gBS->StartImage(image, nullptr, nullptr);
  CloseShellEvents();
  RunHook(HookAfterEfiBoot);
  SignalProtocolEvent(kAfterBootEventGuid);
  EraseLogo();

  if (IsError(status)) {
    if (report) ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kStartErrorCode);
    ReclaimConsole();
  }
  return status;
}

EFI_STATUS LaunchOption(const BOOT_OPTION& option) {
  WriteVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE, kVolatileRuntimeVariable,
                BytesOf(option.number));
  const EFI_STATUS status = LaunchDevicePath(option.Path(), option.optionalData.View(), true);
  DeleteVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  return status;
}

// Launches the path that `pathOn` gives for each handle with `protocol`, until one succeeds.
template <typename PathOn>
EFI_STATUS LaunchFromAny(const EFI_GUID& protocol, PathOn pathOn) {
  for (EFI_HANDLE handle : LocateHandles(protocol)) {
    const Buffer path = pathOn(handle);
    if (path && !IsError(LaunchDevicePath(path.View(), {}, false))) return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

}  // namespace

EFI_STATUS BootFromOptionNumber(uint16_t number, std::span<const uint16_t> order) {
  const BOOT_OPTION* option = BootOptionByNumber(number);
  if (!option) return EFI_NOT_FOUND;
  if (gBootFlowValue != BootFlow::Delegated) PrepareBbsPriorities(*option, order);
  return LaunchOption(*option);
}

EFI_STATUS BootFromMenuIndex(size_t index) {
  RunHook(HookBeforeBootFromMenu);
  if (gBootOptions.empty()) return EFI_NOT_FOUND;
  const auto entry = FindBootEntry(index, false);
  if (!entry) return EFI_OUT_OF_RESOURCES;
  if (entry->device && IsError(PrioritizeBbsDevice(*entry->device))) return EFI_UNSUPPORTED;

  EFI_HANDLE marker = nullptr;
  gBS->InstallProtocolInterface(&marker, &kBootMenuLaunchGuid, EFI_NATIVE_INTERFACE, nullptr);
  const EFI_STATUS status = LaunchOption(*entry->option);
  if (marker) gBS->UninstallProtocolInterface(marker, &kBootMenuLaunchGuid, nullptr);
  return status;
}

EFI_STATUS LaunchFvFile(const EFI_GUID& file) {
  return LaunchFromAny(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, [&file](EFI_HANDLE volume) {
    return AddDevicePathNode(DevicePathOfHandle(volume), PathNode::FirmwareFile, BytesOf(file));
  });
}

EFI_STATUS LaunchFileFromFileSystems(std::u16string_view file) {
  return LaunchFromAny(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
                       [file](EFI_HANDLE volume) { return BuildFileDevicePath(volume, file); });
}

EFI_STATUS LaunchDevicePath(ByteView path, ByteView loadOptions, bool report) {
  const PostStatus before = std::exchange(gPostStatus, PostStatus::Booting);
  EFI_STATUS status = SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
  if (IsError(status)) {
    gPostStatus = before;
    return status;
  }
  ReportStatusCodeValue(EFI_PROGRESS_CODE, kReadyToBootCode);
  FreezeHddSecurity();

  const bool legacy = StartsWithNode(path, PathNode::Bbs);
  if (gBootFlowValue == BootFlow::Delegated) return LaunchDelegated(legacy);

  gScreenColumns = kMaxScreenColumns;
  gScreenRows = kMaxScreenRows;
  status = legacy ? LaunchLegacy(path) : LaunchUefi(path, loadOptions, report);
  gPostStatus = before;
  if (legacy) SignalProtocolEvent(kAfterBootEventGuid);
  return status;
}
