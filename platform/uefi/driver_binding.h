// How a driver offers itself for controllers: the firmware asks Supported of every binding when a
// controller is connected, and calls Start on those that accept it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "18A031AB-B443-4D1A-A5C0-0C09261E9F71"_guid;

  EFI_STATUS (*Supported)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller,
                          const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS (*Start)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller,
                      const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS (*Stop)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller, size_t childCount,
                     EFI_HANDLE* children);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
static_assert(offsetof(EFI_DRIVER_BINDING_PROTOCOL, Version) == 24);
static_assert(offsetof(EFI_DRIVER_BINDING_PROTOCOL, DriverBindingHandle) == 40);
