/*
 * Answers a driver's USB I/O calls from descriptors held in memory, and lets a test play the
 * device's side of the interrupt endpoint. PollEndpoint stores the driver's callback and context,
 * and SendReport and FailTransfer call that callback directly at a raised TPL. A null callback_
 * means that nobody polls, which is also the state after Unplug.
 */
#include "tests/sim/devices/usb_device.h"

#include <algorithm>
#include <utility>

#include "tests/sim/device_paths.h"

namespace sim {
namespace {

constexpr uint8_t kProductString = 2;
constexpr EFI_USB_ENDPOINT_DESCRIPTOR kInterruptIn{.Length = sizeof(kInterruptIn),
                                                   .DescriptorType = 5,
                                                   .EndpointAddress = 0x81,
                                                   .Attributes = 3,
                                                   .MaxPacketSize = 8,
                                                   .Interval = 4};

}  // namespace

UsbDevice::UsbDevice(Pool& pool, Events& events, uint8_t interfaceClass, std::u16string product)
    : device{.Length = sizeof(device),
             .DescriptorType = 1,
             .BcdUSB = 0x200,
             .StrProduct = kProductString,
             .NumConfigurations = 1},
      interface {
  .Length = sizeof(interface), .DescriptorType = 4, .NumEndpoints = 1,
  .InterfaceClass = interfaceClass
}, pool_(pool), events_(events), product_(std::move(product)),
    protocol_{{.UsbAsyncInterruptTransfer = kMethod<&UsbDevice::PollEndpoint>,
               .UsbGetDeviceDescriptor = kMethod<&UsbDevice::GetDeviceDescriptor>,
               .UsbGetInterfaceDescriptor = kMethod<&UsbDevice::GetInterfaceDescriptor>,
               .UsbGetEndpointDescriptor = kMethod<&UsbDevice::GetEndpointDescriptor>,
               .UsbGetStringDescriptor = kMethod<&UsbDevice::GetStringDescriptor>,
               .UsbGetSupportedLanguages = kMethod<&UsbDevice::GetSupportedLanguages>},
              this} {
}

EFI_HANDLE UsbDevice::Connect(Handles& handles, uint8_t port) {
  handles_ = &handles;
  // The inner call runs first and yields the handle with the device path, on which the protocol is
  // then installed.
  handle_ =
      handles.Install(protocol_.Get(),
                      handles.InstallPath(MakePath({PciRootNode(), PciNode(3, 0), UsbNode(port)})));
  return handle_;
}

void UsbDevice::Unplug() {
  // The exchange clears handle_ before the removal starts, so a second Unplug has nothing left to
  // remove.
  if (handle_ != nullptr) handles_->RemoveHandle(std::exchange(handle_, nullptr));
  callback_ = nullptr;
}

void UsbDevice::SendReport(Bytes report) {
  if (callback_ == nullptr) return;
  // The callback runs at TPL_CALLBACK or above. The maximum matters because RaiseTpl must not be
  // asked for a lower level: from TPL_APPLICATION this goes up to TPL_CALLBACK, from TPL_NOTIFY it
  // stays there.
  const EFI_TPL tpl = events_.RaiseTpl(std::max(TPL_CALLBACK, events_.Tpl()));
  callback_(report.data(), report.size(), context_, 0);
  events_.RestoreTpl(tpl);
}

void UsbDevice::FailTransfer(uint32_t usbError) {
  if (callback_ == nullptr) return;
  const EFI_TPL tpl = events_.RaiseTpl(std::max(TPL_CALLBACK, events_.Tpl()));
  callback_(nullptr, 0, context_, usbError);
  events_.RestoreTpl(tpl);
}

EFI_STATUS UsbDevice::PollEndpoint(uint8_t endpoint, bool isNewTransfer, size_t /*interval*/,
                                   size_t /*size*/, EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                   void* context) {
  if (endpoint != kInterruptIn.EndpointAddress) return EFI_INVALID_PARAMETER;
  // A call that is not a new transfer ends the polling, whatever callback it passes.
  callback_ = isNewTransfer ? callback : nullptr;
  context_ = context;
  return EFI_SUCCESS;
}

// Copies the public field at the time of the call, so a value set after construction, such as a
// subclass's vendor, is what the driver reads.
EFI_STATUS UsbDevice::GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
  *descriptor = device;
  return EFI_SUCCESS;
}

EFI_STATUS UsbDevice::GetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor) {
  *descriptor = interface;
  return EFI_SUCCESS;
}

EFI_STATUS UsbDevice::GetEndpointDescriptor(uint8_t index,
                                            EFI_USB_ENDPOINT_DESCRIPTOR* descriptor) {
  if (index != 0) return EFI_NOT_FOUND;
  *descriptor = kInterruptIn;
  return EFI_SUCCESS;
}

EFI_STATUS UsbDevice::GetStringDescriptor(uint16_t language, uint8_t index, char16_t** text) {
  // There is one string in one language, and both must match.
  if (language != language_ || index != kProductString) return EFI_NOT_FOUND;
  return pool_.Give(Pack(product_, u'\0'), text);
}

// The size is in bytes, 2 for the single language. The table is a member of the device, not a pool
// block, so the caller must not free it.
EFI_STATUS UsbDevice::GetSupportedLanguages(uint16_t** languages, uint16_t* size) {
  *languages = &language_;
  *size = sizeof(language_);
  return EFI_SUCCESS;
}

}  // namespace sim
