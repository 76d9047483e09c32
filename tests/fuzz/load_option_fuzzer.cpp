// `Boot####` and `Key####`, which the operating system writes: parsed, named and loaded.
#include "engine/boot_options/boot_entries.h"
#include "engine/values/variable_cache.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_image.h"
#include "post/boot/port_labels.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Machine& machine = []() -> sim::Machine& {
    sim::Machine& made = sim::Machine::Lasting();
    made.AddUsbDrive();
    made.AddSataDrive();
    made.StartBoard("legacy-bios no-drive-boot-options");
    return made;
  }();
  const PoolWatch watch;
  if (size == 0) return 0;
  for (const char16_t* name : {u"Boot0100", u"Key0000"}) {
    machine.variables.Set(name, EFI_GLOBAL_VARIABLE, sim::ToBytes(data, size));
  }
  machine.variables.writes.clear();
  machine.hardware.accesses.clear();

  LoadBootOptions();
  LabelBootOptionPorts();
  for (size_t i = 0; i < GetBootEntryCount(); ++i) GetBootEntryName(i, true);
  EFI_HANDLE image = nullptr;
  if (const BOOT_OPTION* option = BootOptionByNumber(0x100)) LoadBootImage(option->Path(), image);
  // What the next input loads again, so that the pool is left as it was found.
  gBootOptions.clear();
  FreeVariableCache();
  FreeNvramCache();
  return 0;
}
