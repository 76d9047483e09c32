#include "pages/board_hooks/notifications.h"

#include <algorithm>

#include "platform/hw/hardware.h"
#include "platform/protocols/board_hooks.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/post_images.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/events.h"
#include "platform/uefi/file.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/variables.h"
#include "post/logo/post_screen.h"

namespace {

EFI_EVENT gConsoleInputWatch;

void WaitForConsoleInput(EFI_EVENT, void*) {
  if (!gST->ConIn) return;
  CloseTimer(gConsoleInputWatch);
  SignalConsoleReadyEvent();
}

bool IsFileOnFixedDisk(EFI_HANDLE volume, const std::u16string& path) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!blocks || blocks->Media->RemovableMedia || !fileSystem ||
      IsError(fileSystem->OpenVolume(fileSystem, &root)))
    return false;
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool found = !IsError(root->Open(root, &file, path.c_str(), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

}  // namespace

void ResetOnRequest() {
  auto* request = LocateProtocol<ResetRequestProtocol>();
  if (!request || !request->requested) return;
  request->requested = 0;
  gRT->ResetSystem(EFI_RESET_TYPE{request->resetType}, EFI_SUCCESS, 0, nullptr);
  HaltProcessor();
}

void SignalConsoleReadyEvent() {
  if (gST->ConIn) {
    SignalEventGroup(CONSOLE_READY_EVENT_GROUP_GUID);
  } else if (!gConsoleInputWatch) {
    WatchProtocol(gConsoleInputWatch, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, WaitForConsoleInput);
  }
}

void ShowUhdBoardLogo() {
  constexpr size_t kBmpHeaderSize = 54;
  if (!IsUhdScreen()) return;
  const auto items = ReadBoardItemControl();
  if (!items || items->showSetupHint) return;
  Buffer picture = ReadFvRawSection(ZELT_FULL_SCREEN_LOGO_FILE_GUID);
  if (picture.size() < kBmpHeaderSize) return;
  std::ranges::fill(picture.Span().subspan(kBmpHeaderSize), 0);
  DrawFullScreenLogo(picture.View());
}

void NotifySetupEnterProtocol() {
  if (const auto* listener = LocateProtocol<SetupEnterNotifyProtocol>()) listener->OnSetupEnter();
}

void NotifyBootStart() {
  if (const auto* listener = LocateProtocol<BootNotifyProtocol>()) listener->OnBootStart();
}

void NotifyBootReturn() {
  if (const auto* listener = LocateProtocol<BootNotifyProtocol>()) listener->OnBootReturn();
}

void CheckOsBootManagerPath() {
  constexpr size_t kLongestPath = 99;
  const auto* driver = LocateProtocol<SetupEnterNotifyProtocol>();
  if (!driver) return;
  OS_BOOT_MANAGER_REQUEST request{};
  driver->GetOsBootManagerRequest(&request);
  if (request.requested != 1 || !driver->MayStartOsBootManager()) return;
  const std::u16string path =
      u"EFI\\" + ReadUtf16Field(BytesOf(request.directory)) + u"\\Boot\\bootmgfw.efi";
  if (path.size() > kLongestPath) return;

  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsFileOnFixedDisk(volume, path)) continue;
    const Buffer file = BuildFileDevicePath(volume, path);
    EFI_HANDLE image = nullptr;
    const EFI_STATUS status =
        file ? gBS->LoadImage(true, gImageHandle, AsDevicePath(file.View()), nullptr, 0, &image)
             : EFI_OUT_OF_RESOURCES;
    // With this one error the image is loaded all the same.
    if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
    if (IsError(status)) continue;
    SignalProtocolEvent(kBeforeBootEventGuid);
    gBS->StartImage(image, nullptr, nullptr);
  }
}

void IncrementUpdateCount() {
  constexpr char16_t kName[] = u"SetUpdateCountVar";
  const uint32_t count =
      ReadVariableAs<uint32_t>(kName, SET_UPDATE_COUNT_VARIABLE_GUID).value_or(0) + 1;
  WriteVariable(kName, SET_UPDATE_COUNT_VARIABLE_GUID, kStoredRuntimeVariable, BytesOf(count));
}
