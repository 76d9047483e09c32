// An update file from a USB drive or the internet: its capsule header, volumes and sections, and
// what the board's flash driver reads of it once setup has handed it over.
#include "board/flash/firmware_image.h"
#include "pages/flash/capsule.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/services.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a decoder of the firmware's, no compression section is looked into.
  static EFI_DECOMPRESS_PROTOCOL decoder{
      [](auto*, const void*, uint32_t, uint32_t*, uint32_t*) { return EFI_INVALID_PARAMETER; }};
  [[maybe_unused]] static const EFI_STATUS installed = [] {
    sim::Machine::Lasting();
    return InstallProtocol(&decoder);
  }();
  const PoolWatch watch;
  const ByteView file(data, size);
  CheckCapsuleImage(file);
  if (const CFlashHandover handover(file); !handover.empty()) {
    board::ParseFirmwareImage(ReadHandedOverFile(handover.data()));
  }
  return 0;
}
