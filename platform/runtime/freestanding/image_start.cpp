#include "platform/runtime/freestanding/image_start.h"

#include <array>

#include "platform/hw/hardware.h"
#include "platform/protocols/debug_output.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

using StaticFunction = void (*)();

// The linker's list: a placeholder, the constructors in reverse order, null.
extern "C" const StaticFunction __CTOR_LIST__[];

constinit Heap gHeap;

namespace {

// Enough to show a message and leave setup in good order after the pool has run dry.
constexpr size_t kReserveSize = 1024 * 1024;

std::array<StaticFunction, 256> gDestructors;
size_t gDestructorCount;

void RunStaticConstructors() {
  size_t count = 0;
  while (__CTOR_LIST__[count + 1]) ++count;
  for (; count > 0; --count) __CTOR_LIST__[count]();
}

}  // namespace

// Static objects beyond the table's room are never destroyed.
extern "C" int atexit(StaticFunction destructor) {
  if (gDestructorCount == gDestructors.size()) return -1;
  gDestructors[gDestructorCount++] = destructor;
  return 0;
}

EFI_STATUS RunImage(EFI_STATUS (*entry)(EFI_HANDLE, EFI_SYSTEM_TABLE*), EFI_HANDLE image,
                    EFI_SYSTEM_TABLE* systemTable, ImageKind kind) {
  BindFirmwareServices(image, systemTable);
  if (!gHeap.Start(kReserveSize)) return EFI_OUT_OF_RESOURCES;
  RunStaticConstructors();

  const EFI_STATUS status = entry(image, systemTable);
  if (IsError(status) || kind == ImageKind::Application) {
    while (gDestructorCount > 0) gDestructors[--gDestructorCount]();
    gHeap.Stop();
  }
  return status;
}

void Panic(std::string_view reason) {
  if (const auto* log = LocateProtocol<DebugOutputProtocol>()) {
    for (const std::string_view text : {{"panic: "}, reason, {"\n"}}) {
      log->Write(text.data(), text.size());
    }
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, u"\r\nSystem halted.\r\n");
  HaltProcessor();
}
