#include "board/flash/boot_modes.h"

#include "platform/protocols/boot_flow.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/file.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr char16_t kCapsuleFile[] = u"\\UPDATE.CAP";

Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  uint64_t length = 0;
  file.SetPosition(&file, kEndOfFilePosition);
  file.GetPosition(&file, &length);
  file.SetPosition(&file, 0);
  Buffer contents = Buffer::Allocate(length);
  size_t size = contents.size();
  if (!contents || IsError(file.Read(&file, &size, contents.data()))) return {};
  contents.Truncate(size);
  return contents;
}

// The file is deleted, or the machine would flash it again after every reset.
Buffer TakeCapsuleFile() {
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
    EFI_FILE_PROTOCOL* root = nullptr;
    EFI_FILE_PROTOCOL* file = nullptr;
    if (IsError(volume->OpenVolume(volume, &root))) continue;
    const EFI_STATUS status =
        root->Open(root, &file, kCapsuleFile, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0);
    root->Close(root);
    if (IsError(status)) continue;
    Buffer capsule = ReadWholeFile(*file);
    file->Delete(file);
    return capsule;
  }
  return {};
}

// All blocks of the host's list but the one that ends it, or a bare first block.
Buffer CopyHostBlocks() {
  const auto* list = static_cast<const uint8_t*>(FindSystemConfigTable(EFI_HOB_LIST_GUID));
  if (!list) {
    const EFI_HOB_HANDOFF_INFO_TABLE first{{EFI_HOB_TYPE_HANDOFF, sizeof(first)}};
    return Buffer::Copy(BytesOf(first));
  }
  for (size_t size = 0;;) {
    const auto& block = *reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(list + size);
    if (block.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST) return Buffer::Copy({list, size});
    size += block.HobLength;
  }
}

// Puts a list with this boot mode and capsule in the place of the host's, and asks for setup.
EFI_STATUS StartInMode(uint32_t bootMode, Buffer capsule) {
  const EFI_HOB_UEFI_CAPSULE capsuleBlock{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(capsuleBlock)},
                                          reinterpret_cast<uintptr_t>(capsule.data()),
                                          capsule.size()};
  const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end)};
  Buffer list = CopyHostBlocks();
  if (!WriteAt(list.Span(), offsetof(EFI_HOB_HANDOFF_INFO_TABLE, BootMode), bootMode) ||
      (capsule && !list.Append(BytesOf(capsuleBlock))) || !list.Append(BytesOf(end))) {
    return EFI_OUT_OF_RESOURCES;
  }
  const EFI_STATUS status = gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, list.data());
  if (IsError(status)) return status;
  list.Release();
  capsule.Release();
  return WriteVariable(kBootFlowVariable, UVO_BOOT_FLOW_VARIABLE_GUID, kVolatileVariable,
                       BytesOf(BootFlow::FirmwareUi));
}

}  // namespace

EFI_STATUS StartInFlashUpdateMode() {
  Buffer capsule = TakeCapsuleFile();
  return capsule ? StartInMode(BOOT_ON_FLASH_UPDATE, std::move(capsule)) : EFI_NOT_FOUND;
}

EFI_STATUS StartInRecoveryMode() { return StartInMode(BOOT_IN_RECOVERY_MODE, {}); }

}  // namespace board
