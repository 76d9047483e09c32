#include "board/pointer/usb_tablet.h"

#include "board/pointer/pointer.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr uint16_t kQemuHidVendor = 0x0627;
constexpr uint8_t kNoBootProtocol = 0;  // QEMU's keyboard and mouse have one
constexpr size_t kPollMilliseconds = 4;
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kRightButton = 0x02;

struct [[gnu::packed]] TABLET_REPORT {
  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;
};
static_assert(sizeof(TABLET_REPORT) == 6);

bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  return !IsError(usb.UsbGetDeviceDescriptor(&usb, &device)) && device.IdVendor == kQemuHidVendor &&
         !IsError(usb.UsbGetInterfaceDescriptor(&usb, &interface)) &&
         interface.InterfaceClass == kUsbClassHid && interface.InterfaceProtocol == kNoBootProtocol;
}

EFI_STATUS OnReport(void* data, size_t size, void*, uint32_t result) {
  if (result != 0 || size < sizeof(TABLET_REPORT)) return EFI_DEVICE_ERROR;
  const auto report = ReadAt<TABLET_REPORT>({static_cast<const uint8_t*>(data), size}, 0);
  ReportPointer({report.x, report.y, (report.buttons & kLeftButton) != 0,
                 (report.buttons & kRightButton) != 0, report.wheel});
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartUsbTablet() {
  const HANDLE_SEARCH devices = LocateHandles<EFI_USB_IO_PROTOCOL>();
  if (devices.Failed()) {
    // The tablet may well be there, and a pointer that is drawn must move.
    RetryPointerDevice(StartUsbTablet);
    return devices.status;
  }
  for (EFI_HANDLE handle : devices) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    if (!IsTablet(*usb)) continue;
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    const EFI_STATUS status = usb->UsbGetEndpointDescriptor(usb, 0, &endpoint);
    if (IsError(status)) return status;
    SetPointerPresent();
    return usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, kPollMilliseconds,
                                          endpoint.MaxPacketSize, OnReport, nullptr);
  }
  return EFI_SUCCESS;
}

}  // namespace board
