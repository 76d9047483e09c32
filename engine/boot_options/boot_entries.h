// The flat list of the boot menus: one entry per boot option, or per device of a BBS option.
//
// `inOrder` counts the entries in the order that setup is editing, else in load order.
// `checkOrder` judges "disabled" by that edited order, else by the option's attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/boot_options/boot_options.h"

struct BOOT_ENTRY {
  BOOT_OPTION* option;
  const BBS_DEVICE* device;  // null unless the option is a BBS option
};

uint16_t GetBootEntryCount();

// Publishes that count as `BootNowCount`, for the forms.
void PublishBootEntryCount();

std::optional<BOOT_ENTRY> FindBootEntry(size_t index, bool inOrder);

// Empty past the end, and for an entry that is not shown.
std::u16string GetBootEntryName(size_t index, bool inOrder);

bool IsBootEntryDisabled(size_t index, bool inOrder, bool checkOrder);
bool IsBootOptionDisabled(const BOOT_OPTION& option, bool checkOrder);
bool IsBbsDeviceDisabled(const BOOT_OPTION& option, const BBS_DEVICE& device, bool checkOrder);
