#include "tests/sim/core/service_tables.h"

#include <cstdarg>
#include <cstring>

#include "tests/sim/machine.h"

namespace sim {
namespace {

constexpr uint32_t kRevision = 2 << 16 | 70;

template <auto Part, auto Method>
constexpr auto kService =
    [](auto... arguments) { return (Machine::Current().*Part.*Method)(arguments...); };
template <auto Method>
constexpr auto kPool = kService<&Machine::pool, Method>;
template <auto Method>
constexpr auto kEvents = kService<&Machine::events, Method>;
template <auto Method>
constexpr auto kHandles = kService<&Machine::handles, Method>;
template <auto Method>
constexpr auto kImages = kService<&Machine::images, Method>;
template <auto Method>
constexpr auto kRtc = kService<&Machine::rtc, Method>;
template <auto Method>
constexpr auto kVariables = kService<&Machine::variables, Method>;
template <auto Method>
constexpr auto kVolumes = kService<&Machine::volumes, Method>;

template <typename Table>
EFI_TABLE_HEADER MakeHeader(std::string_view signature) {
  return {Unpack<uint64_t>(TextBytes(signature)), kRevision, sizeof(Table)};
}

Handles::InterfaceList ReadInterfaceList(va_list arguments) {
  Handles::InterfaceList list;
  while (const auto* guid = va_arg(arguments, const EFI_GUID*))
    list.emplace_back(guid, va_arg(arguments, void*));
  return list;
}

EFI_STATUS InstallInterfaces(EFI_HANDLE* handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const Handles::InterfaceList list = ReadInterfaceList(arguments);
  va_end(arguments);
  return Machine::Current().handles.InstallInterfaces(handle, list);
}

EFI_STATUS UninstallInterfaces(EFI_HANDLE handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const Handles::InterfaceList list = ReadInterfaceList(arguments);
  va_end(arguments);
  return Machine::Current().handles.UninstallInterfaces(handle, list);
}

EFI_STATUS ExitBootServices(EFI_HANDLE, size_t) {
  Machine::Current().events.SignalGroup(kExitBootServicesGroup);
  return EFI_SUCCESS;
}

EFI_STATUS GetNextMonotonicCount(uint64_t* count) {
  static uint64_t next = 0;
  *count = next++;
  return EFI_SUCCESS;
}

EFI_STATUS Stall(size_t microseconds) {
  Machine::Current().clock.Advance(std::chrono::microseconds(microseconds));
  return EFI_SUCCESS;
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (data == nullptr || size == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
  *crc = Crc32({static_cast<const uint8_t*>(data), size});
  return EFI_SUCCESS;
}

void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) {
  Machine::Current().processor.Reset(type);
}

EFI_BOOT_SERVICES MakeBootServices() {
  return {
      .Hdr = MakeHeader<EFI_BOOT_SERVICES>("BOOTSERV"),
      .RaiseTPL = kEvents<&Events::RaiseTpl>,
      .RestoreTPL = kEvents<&Events::RestoreTpl>,
      .AllocatePages = kPool<&Pool::AllocatePages>,
      .FreePages = kPool<&Pool::FreePages>,
      .GetMemoryMap = kAnswer<EFI_UNSUPPORTED>,
      .AllocatePool = kPool<&Pool::AllocatePool>,
      .FreePool = kPool<&Pool::FreePool>,
      .CreateEvent = kEvents<&Events::CreateEvent>,
      .SetTimer = kEvents<&Events::SetTimer>,
      .WaitForEvent = kEvents<&Events::WaitForEvent>,
      .SignalEvent = kEvents<&Events::SignalEvent>,
      .CloseEvent = kEvents<&Events::CloseEvent>,
      .CheckEvent = kEvents<&Events::CheckEvent>,
      .InstallProtocolInterface = kHandles<&Handles::InstallInterface>,
      .ReinstallProtocolInterface = kHandles<&Handles::ReinstallInterface>,
      .UninstallProtocolInterface = kHandles<&Handles::UninstallInterface>,
      .HandleProtocol = kHandles<&Handles::HandleProtocol>,
      .RegisterProtocolNotify = kHandles<&Handles::RegisterNotify>,
      .LocateHandle = kHandles<&Handles::LocateHandle>,
      .LocateDevicePath = kHandles<&Handles::LocateDevicePath>,
      .InstallConfigurationTable =
          kService<&Machine::tables, &ServiceTables::InstallConfigurationTable>,
      .LoadImage = kImages<&Images::LoadImage>,
      .StartImage = kImages<&Images::StartImage>,
      .Exit = kAnswer<EFI_UNSUPPORTED>,
      .UnloadImage = kImages<&Images::UnloadImage>,
      .ExitBootServices = ExitBootServices,
      .GetNextMonotonicCount = GetNextMonotonicCount,
      .Stall = Stall,
      .SetWatchdogTimer = kImages<&Images::SetWatchdogTimer>,
      .ConnectController = kHandles<&Handles::Connect>,
      .DisconnectController = kHandles<&Handles::Disconnect>,
      .OpenProtocol = kHandles<&Handles::OpenProtocol>,
      .CloseProtocol = kHandles<&Handles::CloseProtocol>,
      .OpenProtocolInformation = kHandles<&Handles::OpenInformation>,
      .ProtocolsPerHandle = kHandles<&Handles::ProtocolsPerHandle>,
      .LocateHandleBuffer = kHandles<&Handles::LocateHandleBuffer>,
      .LocateProtocol = kHandles<&Handles::LocateProtocol>,
      .InstallMultipleProtocolInterfaces = InstallInterfaces,
      .UninstallMultipleProtocolInterfaces = UninstallInterfaces,
      .CalculateCrc32 = CalculateCrc32,
      .CopyMem = [](void* to, const void* from, size_t size) { std::memmove(to, from, size); },
      .SetMem = [](void* to, size_t size, uint8_t value) { std::memset(to, value, size); },
      .CreateEventEx = kEvents<&Events::CreateEventEx>,
  };
}

EFI_RUNTIME_SERVICES MakeRuntimeServices() {
  return {
      .Hdr = MakeHeader<EFI_RUNTIME_SERVICES>("RUNTSERV"),
      .GetTime = kRtc<&RealTimeClock::GetTime>,
      .SetTime = kRtc<&RealTimeClock::SetTime>,
      .GetWakeupTime = kRtc<&RealTimeClock::GetWakeupTime>,
      .SetWakeupTime = kRtc<&RealTimeClock::SetWakeupTime>,
      .GetVariable = kVariables<&Variables::GetVariable>,
      .GetNextVariableName = kVariables<&Variables::GetNextVariableName>,
      .SetVariable = kVariables<&Variables::SetVariable>,
      .ResetSystem = ResetSystem,
  };
}

}  // namespace

ServiceTables::ServiceTables()
    : boot(MakeBootServices()),
      runtime(MakeRuntimeServices()),
      dxe{.Hdr = MakeHeader<EFI_DXE_SERVICES>("DXE_SERV"),
          .Dispatch = [] { return Machine::Current().volumes.Dispatch(); },
          .ProcessFirmwareVolume = kVolumes<&FirmwareVolumes::ProcessFirmwareVolume>},
      system{.Hdr = MakeHeader<EFI_SYSTEM_TABLE>("IBI SYST"),
             .FirmwareVendor = u"Zelt simulator",
             .RuntimeServices = &runtime,
             .BootServices = &boot} {
  InstallConfigurationTable(&EFI_DXE_SERVICES::kGuid, &dxe);
  InstallConfigurationTable(&EFI_HOB_LIST_GUID, &hobs);
}

EFI_STATUS ServiceTables::InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_CONFIGURATION_TABLE added{*guid, table};
  const size_t removed = std::erase_if(
      configuration_, [&](const auto& entry) { return entry.VendorGuid == added.VendorGuid; });
  if (table != nullptr) configuration_.push_back(added);
  system.NumberOfTableEntries = configuration_.size();
  system.ConfigurationTable = configuration_.data();
  return table == nullptr && removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace sim
