// Reports what the driver and the board have installed, then echoes keys, pointer events and the
// number of USB devices.
#include "platform/protocols/key_code.h"
#include "platform/protocols/logo_state.h"
#include "platform/protocols/pointer.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/post_services.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/console.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/usb.h"
#include "platform/uefi/variables.h"
#include "tests/system/probes/probe.h"

namespace {

// Puts all handles of one protocol on a single line, each with a space before it, so a protocol
// that nobody installed shows as "[ ]".
template <typename Protocol>
void ReportHandles(const char* name) {
  std::string handles;
  for (EFI_HANDLE handle : LocateHandles<Protocol>()) handles += AsciiPrint(" %p", handle);
  DebugPrint("inventory: %a on [%a ]\n", name, handles);
}

void ReportSystemTable() {
  // The checksum is recalculated in a copy, which leaves the live table untouched and its stored
  // value available for the comparison.
  EFI_SYSTEM_TABLE copy = *gST;
  UpdateTableCrc(copy.Hdr);
  DebugPrint("inventory: table crc ok %u, text input on its handle %u\n",
             copy.Hdr.CRC32 == gST->Hdr.CRC32,
             HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(gST->ConsoleInHandle) == gST->ConIn);
}

// Polls about once a millisecond and never returns. Keys are logged as they come, one at most in
// each pass, while the pointer and the device count are logged only when they change.
[[noreturn]] void EchoInput() {
  auto* keyboard = HandleProtocol<KeyCodeProtocol>(gST->ConsoleInHandle);
  auto* pointer = LocateProtocol<PointerProtocol>();
  pointer->SetArea(pointer, 0, 0, 1024, 768);
  DebugPrint("inventory: listening\n");
  // No real count equals this, so the first pass reports the number of devices even when it is
  // zero.
  size_t usbDevices = SIZE_MAX;
  for (std::string last;; gBS->Stall(1000)) {
    // Counted before the refresh: once the count shows a device gone, the pointer has let go of it.
    const size_t count = LocateHandles<EFI_USB_IO_PROTOCOL>().size();
    // The exchange stores the new count and yields the old one, so a line appears only when they
    // differ.
    if (std::exchange(usbDevices, count) != count) DebugPrint("inventory: usb devices %u\n", count);
    if (KEY_RECORD key{}; !IsError(keyboard->ReadKey(keyboard, &key))) {
      DebugPrint("key %x %x %x\n", key.scanCode, key.unicodeChar, key.shiftState);
    }
    uint32_t x = 0, y = 0;
    PointerEvent event{};
    pointer->Refresh(pointer);
    pointer->GetPosition(pointer, &x, &y, nullptr);
    pointer->GetEventCode(pointer, &event);
    const std::string state = AsciiPrint("pointer %u %u %u\n", x, y, event);
    // Comparing the formatted text covers position and event together: a new event is logged even
    // if the pointer has not moved. The first state is logged too, as last starts out empty.
    if (std::exchange(last, state) != state) DebugPrint("%a", state);
  }
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  ReportHandles<PostServicesProtocol>("post manager");
  ReportHandles<EFI_FORM_BROWSER2_PROTOCOL>("form browser");
  ReportHandles<LogoStateProtocol>("logo state");
  ReportHandles<PostHotKeyProtocol>("hot keys");
  ReportSystemTable();
  const Buffer codes = ReadVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE);
  DebugPrint("inventory: languages %a\n", reinterpret_cast<const char*>(codes.data()));
  const Buffer isoCodes = ReadVariable(u"LangCodes", EFI_GLOBAL_VARIABLE);
  DebugPrint("inventory: language codes %a\n", reinterpret_cast<const char*>(isoCodes.data()));
  // Everything to be reported once has to come before this call, which does not return.
  EchoInput();
}
