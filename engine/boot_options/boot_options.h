// The machine's `Boot####` and `Driver####` options, loaded once per POST.
//
// Setup edits copies of `BootOrder`, `DriverOrder` and `LegacyDevOrder` in which the enabled
// entries come first, and every disabled one is represented by a marker: a number that no option
// uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/buffer.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/types.h"

// Build setting: keep options with LOAD_OPTION_HIDDEN out of menus and lists.
inline constexpr bool gHideBootOptions = false;

// One legacy device of a BBS option.
struct BBS_DEVICE {
  uint16_t index;  // in the legacy BIOS's BBS table
  std::u16string name;
};

struct BOOT_OPTION {
  uint16_t number = 0;
  uint32_t attributes = 0;
  std::u16string description;
  Buffer filePathList;  // one or more checked device paths
  Buffer optionalData;

  // A BBS option stands for a group of legacy devices.
  size_t groupOffset = 0;  // of that group in `LegacyDevOrder`
  std::vector<BBS_DEVICE> bbsDevices;

  ByteView Path() const { return filePathList.View(); }
  bool IsActive() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool IsHidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
  bool IsShown() const { return !(gHideBootOptions && IsHidden()); }
  // The edited orders show a marker in place of such an option.
  bool IsMarkedDisabled() const { return !IsActive() && IsShown(); }
  bool IsBbs() const;
  uint16_t BbsDeviceType() const;  // of a BBS option
};

// In load order, which is the order in which the firmware lists its variables.
extern std::vector<BOOT_OPTION> gBootOptions;
extern std::vector<BOOT_OPTION> gDriverOptions;

extern uint16_t gBootDisabledMarker;
extern uint16_t gDriverDisabledMarker;

// The BBS option whose devices the legacy priority page shows, or null.
extern BOOT_OPTION* gCurrentBbsGroup;

// Loads the options and brings the three order variables in line with them.
EFI_STATUS LoadBootOptions();

// Null when no option has the number.
BOOT_OPTION* BootOptionByNumber(uint16_t number);
BOOT_OPTION* DriverOptionByNumber(uint16_t number);

// A BBS option is named after its first device; empty when its group cannot be read.
std::u16string GetBootOptionName(const BOOT_OPTION& option);

// The option numbers in the value of an order variable.
std::vector<uint16_t> ParseOptionOrder(ByteView value);

// `BootOrder` as it is stored, and as setup is editing it. Empty when there is none.
std::vector<uint16_t> ReadStoredBootOrder();
std::vector<uint16_t> ReadCachedBootOrder();
