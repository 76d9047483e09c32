// One USB interface behind USB I/O, with a product name and one interrupt endpoint.
#pragma once

#include <string>

#include "platform/uefi/usb.h"
#include "tests/sim/core/handles.h"

namespace sim {

class UsbDevice : Pinned {
 public:
  UsbDevice(Pool& pool, Events& events, uint8_t interfaceClass, std::u16string product);

  // Installs the protocol on a new handle with the device path of this root port.
  EFI_HANDLE Connect(Handles& handles, uint8_t port);
  // Takes the handle away, as the host's USB stack does when the device is pulled, and with it
  // any transfer that a driver started.
  void Unplug();
  // Dropped unless a driver polls the endpoint.
  void SendReport(Bytes report);
  // The driver's transfer reports this USB error, as a device that fails does, and goes on.
  void FailTransfer(uint32_t usbError);
  bool IsPolled() const { return callback_ != nullptr; }

  EFI_USB_DEVICE_DESCRIPTOR device;
  EFI_USB_INTERFACE_DESCRIPTOR interface;

 private:
  EFI_STATUS PollEndpoint(uint8_t endpoint, bool isNewTransfer, size_t interval, size_t size,
                          EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
  EFI_STATUS GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS GetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS GetEndpointDescriptor(uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  EFI_STATUS GetStringDescriptor(uint16_t language, uint8_t index, char16_t** text);
  EFI_STATUS GetSupportedLanguages(uint16_t** languages, uint16_t* size);

  Pool& pool_;
  Events& events_;
  Handles* handles_ = nullptr;
  EFI_HANDLE handle_ = nullptr;
  std::u16string product_;
  uint16_t language_ = 0x0409;
  EFI_ASYNC_USB_TRANSFER_CALLBACK callback_ = nullptr;
  void* context_ = nullptr;
  Interface<EFI_USB_IO_PROTOCOL> protocol_;
};

}  // namespace sim
