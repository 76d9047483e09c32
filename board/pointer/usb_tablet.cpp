#include "board/pointer/usb_tablet.h"

#include <algorithm>

#include "board/debug_log.h"
#include "board/pointer/pointer.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/events.h"
#include "platform/uefi/services.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr uint16_t kQemuHidVendor = 0x0627;
constexpr uint8_t kNoBootProtocol = 0;  // QEMU's keyboard and mouse have one
constexpr size_t kPollMilliseconds = 4;
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kRightButton = 0x02;
constexpr size_t kMaxTablets = 8;

struct [[gnu::packed]] TABLET_REPORT {
  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;
};
static_assert(sizeof(TABLET_REPORT) == 6);

// A tablet that is being polled. The slot is the transfer's context, so it never moves.
struct TABLET {
  EFI_HANDLE handle = nullptr;  // null for a free slot
  EFI_USB_IO_PROTOCOL* usb = nullptr;
  uint8_t endpoint = 0;
  bool failed = false;  // a transfer failed; the next refresh drops the tablet
};

// Changed at TPL_CALLBACK or below; the transfers' callbacks only set `failed`.
TABLET gTablets[kMaxTablets];
EFI_EVENT gArrivalEvent;
void* gArrivalRegistration;
bool gSearchWanted;  // the last search for the tablets that are there was refused
bool gPlaceWanted;   // a tablet was refused for want of a free slot

bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  return !IsError(usb.UsbGetDeviceDescriptor(&usb, &device)) && device.IdVendor == kQemuHidVendor &&
         !IsError(usb.UsbGetInterfaceDescriptor(&usb, &interface)) &&
         interface.InterfaceClass == kUsbClassHid && interface.InterfaceProtocol == kNoBootProtocol;
}

EFI_STATUS OnReport(void* data, size_t size, void* context, uint32_t result) {
  if (result != 0) {
    static_cast<TABLET*>(context)->failed = true;
    return EFI_DEVICE_ERROR;
  }
  if (size < sizeof(TABLET_REPORT)) return EFI_DEVICE_ERROR;
  const auto report = ReadAt<TABLET_REPORT>({static_cast<const uint8_t*>(data), size}, 0);
  ReportPointer({report.x, report.y, (report.buttons & kLeftButton) != 0,
                 (report.buttons & kRightButton) != 0, report.wheel},
                context);
  return EFI_SUCCESS;
}

// Notify functions that change the slots run at TPL_CALLBACK; the refresh may come from below.
EFI_TPL SlotsTpl() { return std::max(GetCurrentTpl(), TPL_CALLBACK); }

void CancelTransfer(const TABLET& tablet) {
  tablet.usb->UsbAsyncInterruptTransfer(tablet.usb, tablet.endpoint, false, 0, 0, nullptr, nullptr);
}

bool AnyTablet() {
  return std::ranges::any_of(gTablets, [](const TABLET& tablet) { return tablet.handle; });
}

EFI_STATUS Poll(TABLET& slot, EFI_HANDLE handle, EFI_USB_IO_PROTOCOL* usb) {
  EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
  EFI_STATUS status = usb->UsbGetEndpointDescriptor(usb, 0, &endpoint);
  if (IsError(status)) return status;
  slot = {handle, usb, endpoint.EndpointAddress};
  status = usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, kPollMilliseconds,
                                          endpoint.MaxPacketSize, OnReport, &slot);
  if (IsError(status)) slot = {};
  return status;
}

TABLET* FreeSlot() {
  const auto slot = std::ranges::find(gTablets, nullptr, &TABLET::handle);
  return slot == std::end(gTablets) ? nullptr : slot;
}

// A tablet whose USB I/O is gone has gone with it; one whose transfers fail is let go. Either gives
// up its slot and the buttons that it held. Tells whether any was dropped.
bool DropGoneTablets() {
  bool dropped = false;
  for (TABLET& tablet : gTablets) {
    if (!tablet.handle) continue;
    const bool there = HandleProtocol<EFI_USB_IO_PROTOCOL>(tablet.handle) == tablet.usb;
    if (there && !tablet.failed) continue;
    if (there) CancelTransfer(tablet);
    ReleasePointerButtons(&tablet);
    tablet = {};
    dropped = true;
  }
  if (dropped) SetPointerPresent(AnyTablet());
  return dropped;
}

// Starts polling the handle's device if it is a tablet. A handle that arrives again, as one
// reinstalled or made anew where an old one was, is polled afresh. Without a free slot, one that
// is no longer there gives up its own; failing that, the tablet waits for a search once a slot is
// free.
EFI_STATUS BindTablet(EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  if (!usb || !IsTablet(*usb)) return EFI_SUCCESS;
  TABLET* slot = std::ranges::find(gTablets, handle, &TABLET::handle);
  if (slot == std::end(gTablets)) slot = FreeSlot();
  if (!slot && DropGoneTablets()) slot = FreeSlot();
  if (!slot) {
    gPlaceWanted = true;
    return EFI_OUT_OF_RESOURCES;
  }
  if (slot->handle && slot->usb == usb) CancelTransfer(*slot);
  *slot = {};
  const EFI_STATUS status = Poll(*slot, handle, usb);
  SetPointerPresent(AnyTablet());
  return status;
}

EFI_STATUS BindPresentTablets() {
  const HANDLE_SEARCH devices = LocateHandles<EFI_USB_IO_PROTOCOL>();
  // The tablet may well be there, and a pointer that is drawn must move: the next refresh tries
  // again.
  gSearchWanted = devices.Failed();
  if (gSearchWanted) return devices.status;
  gPlaceWanted = false;
  EFI_STATUS first = EFI_SUCCESS;
  for (const EFI_HANDLE handle : devices) {
    if (std::ranges::find(gTablets, handle, &TABLET::handle) != std::end(gTablets)) continue;
    if (const EFI_STATUS status = BindTablet(handle); IsError(status) && !IsError(first)) {
      first = status;
    }
  }
  return first;
}

void OnUsbArrival(EFI_EVENT, void*) {
  for (;;) {
    EFI_HANDLE handle = nullptr;
    size_t size = sizeof(handle);
    if (IsError(gBS->LocateHandle(ByRegisterNotify, nullptr, gArrivalRegistration, &size, &handle)))
      return;
    const EFI_STATUS status = BindTablet(handle);
    if (status == EFI_OUT_OF_RESOURCES && !FreeSlot()) {
      Log("board: a tablet that arrived waits until another is pulled");
    } else if (IsError(status)) {
      Log("board: a tablet that arrived cannot be read: %r", status);
    }
  }
}

// Lets go of the tablets that are gone, then binds those that wait for a search or for a slot.
void CheckTablets() {
  const ScopedRaisedTpl lock(SlotsTpl());
  DropGoneTablets();
  if (gSearchWanted || (gPlaceWanted && FreeSlot())) BindPresentTablets();
}

}  // namespace

EFI_STATUS StartUsbTablet() {
  WatchPointerDevices(CheckTablets);
  // Watching first, so that no tablet slips in before the search.
  EFI_STATUS watching =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnUsbArrival, nullptr, &gArrivalEvent);
  if (!IsError(watching)) {
    watching = gBS->RegisterProtocolNotify(&EFI_USB_IO_PROTOCOL::kGuid, gArrivalEvent,
                                           &gArrivalRegistration);
  }
  if (IsError(watching)) CloseTimer(gArrivalEvent);
  const ScopedRaisedTpl lock(SlotsTpl());
  const EFI_STATUS search = BindPresentTablets();
  return IsError(search) ? search : watching;
}

}  // namespace board
