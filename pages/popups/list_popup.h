#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/model/node.h"
#include "platform/protocols/post_services.h"

struct LIST_POPUP {
  std::u16string title;
  std::u16string help;
  std::vector<std::u16string> entries;
};

// Waits until a row is activated and returns its index; nothing after either button or Escape.
// Without entries it opens an error box and returns at once.
std::optional<size_t> ShowListPopup(const LIST_POPUP& popup);

// Stands in for the post manager's menu. EFI_UNSUPPORTED when nothing was chosen.
EFI_STATUS ShowGuiPostMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                           POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
