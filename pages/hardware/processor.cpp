#include "pages/hardware/processor.h"

#include "platform/hw/hardware.h"
#include "platform/protocols/hardware_info.h"
#include "platform/uefi/services.h"

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;

std::optional<ProcessorFamily> GetProcessorFamily() {
  constexpr uint32_t kFamilyMask = 0x0FFF0F00;
  constexpr uint32_t kPackageTypeShift = 28;
  constexpr uint32_t kSocketAm4 = 2;
  const CPUID_RESULT signature = ReadCpuid(kExtendedSignatureLeaf);
  if (signature.ebx >> kPackageTypeShift != kSocketAm4) return std::nullopt;
  return ProcessorFamily{signature.eax & kFamilyMask};
}

bool IsAmdFamily17Model08() {
  constexpr uint32_t kModelMask = 0xFF0FF0;
  return (ReadCpuid(kExtendedSignatureLeaf).eax & kModelMask) == 0x800F80;
}

std::optional<uint8_t> ReadHwRegister() {
  auto* hardware = LocateProtocol<FanHardwareProtocol>();
  if (!hardware) return std::nullopt;
  uint8_t value = 0;
  hardware->ReadRegister(hardware, FanHardwareProtocol::kBoardTypeRegister, &value);
  return value & 0x0F;
}

MemoryController GetMemoryController() {
  switch (ReadHwRegister().value_or(0)) {
    case 1: return MemoryController::Dct;
    case 3:
    case 4: return MemoryController::Umc;
    case 2:
    case 5: return MemoryController::UmcSwapped;
    default: return MemoryController::Unknown;
  }
}
