/*
 * Wraps the services that the board needs from the firmware below it: the watchdog, connecting
 * drivers, the setup volume and the dispatcher. The volume has to be published before the driver
 * in it can be dispatched. Boot graphics take two steps at ready-to-boot: the first event notes
 * the tables present at that moment as those of POST, and the second, queued by the first,
 * withdraws those that have appeared since.
 */
#include "board/host_firmware.h"

#include <algorithm>
#include <array>
#include <span>

#include "board/debug_log.h"
#include "board/setup_volume.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/events.h"
#include "platform/uefi/services.h"

namespace board {
namespace {

constexpr std::array<char, 4> kBootGraphicsSignature = {'B', 'G', 'R', 'T'};
constexpr size_t kMostBootGraphicsTables = 8;

// The boot graphics tables that POST installed, which the operating system is to see.
std::array<size_t, kMostBootGraphicsTables> gPostTables;
size_t gPostTableCount;

template <typename Visit>
void ForEachBootGraphicsTable(const Visit& visit) {
  const auto* list = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
  if (!list) return;
  const ACPI_TABLE_HEADER* table = nullptr;
  uint32_t version = 0;
  size_t key = 0;
  // The list has no count, so an error from the next index ends the walk. The key, unlike the
  // index, is what uninstalling takes.
  for (size_t index = 0; !IsError(list->GetAcpiTable(index, &table, &version, &key)); ++index) {
    if (table->Signature == kBootGraphicsSignature) visit(key);
  }
}

void NoteTablesOfPost() {
  // Ready-to-boot can be signaled again when a boot attempt returns, so the notes start over.
  gPostTableCount = 0;
  ForEachBootGraphicsTable([](size_t key) {
    if (gPostTableCount < gPostTables.size()) gPostTables[gPostTableCount++] = key;
  });
}

// Collects first, as uninstalling renumbers the list.
void WithdrawHostTables(EFI_EVENT, void*) {
  std::array<size_t, kMostBootGraphicsTables> host{};
  size_t count = 0;
  ForEachBootGraphicsTable([&](size_t key) {
    const auto posts = std::span(gPostTables).first(gPostTableCount);
    // With key 5 noted and keys 3 and 5 in the list now, only 3 is collected.
    if (count < host.size() && std::ranges::find(posts, key) == posts.end()) host[count++] = key;
  });
  // A host may list its tables without offering to change them.
  auto* tables = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  for (const size_t key : std::span(host).first(count)) {
    Log("board: withdrawing the host's boot graphics table: %r",
        tables ? tables->UninstallAcpiTable(tables, key) : EFI_UNSUPPORTED);
  }
}

EFI_DXE_SERVICES* FindDxeServices() {
  return static_cast<EFI_DXE_SERVICES*>(FindSystemConfigTable(EFI_DXE_SERVICES::kGuid));
}

}  // namespace

// A timeout of 0 switches the watchdog off.
EFI_STATUS StopWatchdog() { return gBS->SetWatchdogTimer(0, 0, 0, nullptr); }

EFI_STATUS ConnectAllControllers() {
  const HANDLE_SEARCH handles = LocateAllHandles();
  // Most handles are not controllers, so failures to connect say nothing.
  for (EFI_HANDLE handle : handles) gBS->ConnectController(handle, nullptr, nullptr, true);
  return handles.Failed() ? handles.status : EFI_SUCCESS;
}

EFI_STATUS WithdrawHostBootGraphics() {
  // The host's notice of the boot may run after this one: the withdrawal queues behind it.
  static EFI_EVENT withdrawal = nullptr;
  // Created before the boot event, whose function signals it and, having no captures, can reach it
  // only as a static. Both run at TPL_CALLBACK: at a higher level the withdrawal would overtake
  // notices that are still waiting.
  if (const EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                                                 WithdrawHostTables, nullptr, &withdrawal);
      IsError(status)) {
    return status;
  }
  EFI_EVENT boot = nullptr;
  return gBS->CreateEventEx(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
      [](EFI_EVENT, void*) {
        NoteTablesOfPost();
        gBS->SignalEvent(withdrawal);
      },
      nullptr, &EFI_EVENT_GROUP_READY_TO_BOOT, &boot);
}

EFI_STATUS PublishSetupVolume() {
  const EFI_DXE_SERVICES* dxe = FindDxeServices();
  if (!dxe) return EFI_UNSUPPORTED;
  const ByteView volume = GetSetupVolume();
  EFI_HANDLE handle = nullptr;
  return dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle);
}

EFI_STATUS DispatchSetupDriver() {
  const EFI_DXE_SERVICES* dxe = FindDxeServices();
  if (!dxe) return EFI_UNSUPPORTED;
  Log("board: dispatching the driver at tsc %lu", ReadTimeStampCounter());
  // Its status tells only whether the dispatcher ran something, so the driver's own protocol
  // decides below.
  dxe->Dispatch();
  return IsProtocolInstalled(PostServicesProtocol::kGuid) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

}  // namespace board
