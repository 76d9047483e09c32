#include "pages/flash/capsule.h"

#include "pages/flash/volume_search.h"
#include "platform/protocols/flash.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/variables.h"

namespace {

// Fails when the present ones could not be searched: they would stay in front of the new one.
EFI_STATUS RemoveFlashProtocols() {
  const HANDLE_SEARCH present = LocateHandles<FlashProtocol>();
  for (EFI_HANDLE handle : present) {
    UninstallProtocol(handle, HandleProtocol<FlashProtocol>(handle));
  }
  return present.Failed() ? present.status : EFI_SUCCESS;
}

// The firmware capsule in `bytes`, wrapped or not; empty when there is no whole one.
ByteView UnwrapCapsule(ByteView bytes, const EFI_GUID& wrapperGuid) {
  auto header = ReadAt<EFI_CAPSULE_HEADER>(bytes, 0);
  if (header.CapsuleGuid == wrapperGuid) {
    if (header.HeaderSize > bytes.size()) return {};
    bytes = bytes.subspan(header.HeaderSize);
    header = ReadAt<EFI_CAPSULE_HEADER>(bytes, 0);
  }
  if (header.CapsuleImageSize > bytes.size()) return {};
  // The block may be longer than its capsule, whose header counts only when it gives the very size.
  const ByteView capsule = bytes.first(header.CapsuleImageSize);
  return HasCapsuleHeader(capsule) ? capsule : ByteView();
}

}  // namespace

EFI_STATUS CheckCapsuleImage(ByteView file) {
  CVolumeSearch search;
  ByteView program;
  EFI_STATUS status = search.FindFfsSection(SkipCapsuleHeader(file), FLASH_DRIVER_FILE_GUID,
                                            EFI_SECTION_PE32, program);
  if (IsError(status)) return status;

  // Only ever through LoadImage, so that the firmware's policy on signatures applies.
  EFI_HANDLE driver = nullptr;
  status = gBS->LoadImage(false, gImageHandle, nullptr, program.data(), program.size(), &driver);
  if (status == EFI_SECURITY_VIOLATION && driver) gBS->UnloadImage(driver);
  if (IsError(status)) return status;
  if (status = RemoveFlashProtocols(); IsError(status)) {
    gBS->UnloadImage(driver);
    return status;
  }
  return gBS->StartImage(driver, nullptr, nullptr);
}

ByteView FindCapsuleInHob() {
  const EFI_HOB_HANDOFF_INFO_TABLE* list = FindHobList();
  if (!list) return {};
  const EFI_GUID wrapperGuid =
      ReadVariableAs<EFI_GUID>(kCapsuleWrapperVariable, FW_UPD_CAP_GUID_VARIABLE_GUID)
          .value_or(FIRMWARE_CAPSULE_WRAPPER_GUID);
  for (const auto* hob = FindNextCapsuleHob(list->Header); hob;
       hob = FindNextCapsuleHob(hob->Header)) {
    const ByteView block(reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length);
    if (const ByteView capsule = UnwrapCapsule(block, wrapperGuid); !capsule.empty()) {
      return capsule;
    }
  }
  return {};
}
