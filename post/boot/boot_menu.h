// The entries of the POST boot popup, and the boot that follows a choice.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/post_services.h"
#include "platform/uefi/types.h"

struct BOOT_MENU_ENTRY {
  std::u16string name;
  uint32_t index;  // In load order, as BootFromMenuIndex counts.
};

// gBootMenuSelection after a cancelled popup: boot as BootOrder says.
constexpr uint16_t kNoBootMenuSelection = 0xFFFF;

extern std::vector<BOOT_MENU_ENTRY> gBootMenuList;
extern uint16_t gBootMenuCount;
extern uint16_t gBootMenuSelection;

// Rebuilds the variable cache, whose status is returned, and then the list.
EFI_STATUS PrepareBootMenuList();

// Unless setup was requested, boots the selection and then every other enabled entry.
void BootBbsPopupSelection();

// Offers the list and "Enter Setup", and sets gBootMenuSelection or gSetupRequested. `showMenu`
// returns EFI_ABORTED when the user wants the default order.
void RunBootMenu(PostService::ShowPostMenu showMenu);

// The popup as a window of its own, and as a menu of the post-manager protocol.
void ShowTextBbsPopup();
void ShowGraphicalBbsPopup();
