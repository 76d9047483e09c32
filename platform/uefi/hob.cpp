#include "platform/uefi/hob.h"

#include "platform/uefi/services.h"

const EFI_HOB_HANDOFF_INFO_TABLE* FindHobList() {
  static const void* list;
  if (!list) list = FindSystemConfigTable(EFI_HOB_LIST_GUID);
  return static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(list);
}

const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER& current) {
  const EFI_HOB_GENERIC_HEADER* hob = &current;
  while (hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof(*hob)) {
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) +
                                                          hob->HobLength);
    if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE &&
        hob->HobLength >= sizeof(EFI_HOB_UEFI_CAPSULE)) {
      return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
    }
  }
  return nullptr;
}
