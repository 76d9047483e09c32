#include "pages/popups/list_popup.h"

#include "engine/base/hii_strings.h"
#include "gui/controls/list_box.h"
#include "pages/model/node_widgets.h"
#include "pages/popups/message_box_page.h"
#include "pages/popups/popup_frame.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Title, Help, Rule, List, Ok, Cancel };

constexpr int16_t kBandHeight = 484;

constexpr ROW_BEHAVIOUR kLeaveButton = {.onActivate = LeavePopup};

// Only activating a row makes a choice, so the two buttons do the same.
constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Title,
     {},
     WidgetKind::Label,
     {256, 239, 512, 36},
     theme::kHeading,
     StringId::SelectFileSystem},
    {Row::Help, {}, WidgetKind::Label, {256, 277, 512}, theme::kHint},
    {Row::Rule, {}, WidgetKind::Shape, {256, 336, 512, 10}, theme::kPopupRule},
    {Row::List,
     {},
     WidgetKind::ListBox,
     {256, 350, 512, 300},
     theme::kListBox,
     {},
     {.onAbort = LeavePopup}},
    {Row::Ok,
     {},
     WidgetKind::PushButton,
     {498, 668, 130, 35},
     theme::kButton,
     StringId::Ok,
     kLeaveButton},
    {Row::Cancel,
     {},
     WidgetKind::PushButton,
     {638, 668, 130, 35},
     theme::kButton,
     StringId::Cancel,
     kLeaveButton},
};

bool IsListed(const POST_MENU_ITEM& item) {
  return item.stringId != kHiddenMenuItemId && IsShownMenuItem(item.state);
}

}  // namespace

std::optional<size_t> ShowListPopup(const LIST_POPUP& popup) {
  gPopupChosen = false;
  if (popup.entries.empty()) {
    OpenMessageBox(StringId::Error, StringId::NoValidFile);
    return std::nullopt;
  }
  const NodeRef page = BuildBandPopup(kBandHeight, kRows);
  page->overlay = true;
  if (!popup.title.empty()) SetNodeText(FindChildNode(page, Row::Title), popup.title);
  SetNodeText(FindChildNode(page, Row::Help), popup.help);
  FillListBox(*FindChildNode(page, Row::List), popup.entries);
  RunModalPopup(page);
  FreeNodeTree(page);
  if (!gPopupChosen || gPopupSelection >= popup.entries.size()) return std::nullopt;
  return gPopupSelection;
}

EFI_STATUS ShowGuiPostMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                           POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  if (!handle) handle = kOwnStrings;
  LIST_POPUP popup = {GetHiiStringById(handle, titleId), GetHiiStringById(handle, helpId), {}};
  std::vector<uint16_t> itemOfRow;
  for (uint16_t i = 0; i < count; ++i) {
    if (!IsListed(items[i])) continue;
    popup.entries.push_back(GetHiiStringById(handle, items[i].stringId));
    itemOfRow.push_back(i);
  }
  const std::optional<size_t> row = ShowListPopup(popup);
  if (!row) return EFI_UNSUPPORTED;
  *selection = itemOfRow[*row];
  return EFI_SUCCESS;
}
