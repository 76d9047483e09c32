// The system table and the service tables, which lead to the parts of the current Machine.
// They are plain data: a test may replace a member to watch or fail a service.
#pragma once

#include <vector>

#include "platform/uefi/dxe_services.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/system_table.h"
#include "tests/sim/interface.h"

namespace sim {

struct HobList {
  EFI_HOB_HANDOFF_INFO_TABLE handoff{{EFI_HOB_TYPE_HANDOFF, sizeof(EFI_HOB_HANDOFF_INFO_TABLE)}};
  EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)};
};

class ServiceTables : Pinned {
 public:
  ServiceTables();

  // A null table removes the entry.
  EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table);

  EFI_BOOT_SERVICES boot;
  EFI_RUNTIME_SERVICES runtime;
  EFI_DXE_SERVICES dxe;
  EFI_SYSTEM_TABLE system;
  HobList hobs;

 private:
  std::vector<EFI_CONFIGURATION_TABLE> configuration_;
};

}  // namespace sim
