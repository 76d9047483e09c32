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

// What every ACPI table begins with.
struct ACPI_TABLE_HEADER {
  std::array<char, 4> Signature;
  uint32_t Length;
};

// The host's list of its installed ACPI tables. Only the part that the board reads is declared.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EB97088E-CFDF-49C6-BE4B-D906A5B20E86"_guid;

  uint32_t AcpiVersion;
  // The table at `index`, in order of installation; EFI_NOT_FOUND past the last.
  EFI_STATUS (*GetAcpiTable)(size_t index, const ACPI_TABLE_HEADER** table, uint32_t* version,
                             size_t* key);
};
static_assert(offsetof(EFI_ACPI_SDT_PROTOCOL, GetAcpiTable) == 8);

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
  for (size_t index = 0; !IsError(list->GetAcpiTable(index, &table, &version, &key)); ++index) {
    if (table->Signature == kBootGraphicsSignature) visit(key);
  }
}

void NoteTablesOfPost() {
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
    if (count < host.size() && std::ranges::find(posts, key) == posts.end()) host[count++] = key;
  });
  auto* tables = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  for (const size_t key : std::span(host).first(count)) {
    Log("board: withdrawing the host's boot graphics table: %r",
        tables->UninstallAcpiTable(tables, key));
  }
}

EFI_DXE_SERVICES* FindDxeServices() {
  return static_cast<EFI_DXE_SERVICES*>(FindSystemConfigTable(EFI_DXE_SERVICES::kGuid));
}

}  // namespace

EFI_STATUS StopWatchdog() { return gBS->SetWatchdogTimer(0, 0, 0, nullptr); }

EFI_STATUS ConnectAllControllers() {
  // Most handles are not controllers, so failures say nothing.
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
  return EFI_SUCCESS;
}

EFI_STATUS WithdrawHostBootGraphics() {
  // The host's notice of the boot may run after this one: the withdrawal queues behind it.
  static EFI_EVENT withdrawal = nullptr;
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
  dxe->Dispatch();
  return IsProtocolInstalled(PostServicesProtocol::kGuid) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

}  // namespace board
