// Stands in for an operating system: says that it was started, and stays.
#include "platform/hw/hardware.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/variables.h"
#include "tests/system/probes/probe.h"

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const uint64_t now = ReadTimeStampCounter();
  const auto option = ReadVariableAs<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  DebugPrint("loader: started from Boot%04X at tsc %lu\n", option.value_or(0xFFFF), now);
  HaltProcessor();
}
