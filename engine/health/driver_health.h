// The health of drivers that publish the Driver Health protocol: lines for the setup page, the
// actions behind them, and a repair attempt for the boot path.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_health.h"

struct CONTROL_INFO;

struct DRIVER_HEALTH_ITEM {
  EFI_HANDLE controller;
  EFI_HANDLE child;                 // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status;  // As last read.
};

// The controllers of the driver that BuildDriverHealthList was last called for.
extern std::vector<DRIVER_HEALTH_ITEM> gDriverHealthList;

// Name and status of the n-th driver; empty past the last.
std::u16string GetDriverHealthLine(size_t n);
// Lists the controllers of the n-th driver. Returns the status of publishing their number, or
// that of a search for handles that failed. Such a failure leaves the list as it was when it is the
// same driver's, and empties it for another.
EFI_STATUS BuildDriverHealthList(size_t n);
// Reads the item's status again; name and status, or empty when the driver does not answer.
std::u16string GetControllerHealthLine(DRIVER_HEALTH_ITEM& item);

// Does what the status of item `index` asks for. When that is a configuration, the driver's form
// becomes the destination page of `control`.
void ProcessDriverHealthItem(CONTROL_INFO& control, size_t index);

// Shows a list that ends with a null HII handle.
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);

// The handle of the health driver that manages `device`, or null.
EFI_HANDLE FindHealthDriverOfDevice(EFI_HANDLE device);
// EFI_SUCCESS when the device is healthy, after a repair if it needed one.
EFI_STATUS RepairBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path);
