#include "pages/boot_menu/boot_menu_popup.h"

#include "engine/base/hii_strings.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/commit/message_boxes.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/model/page_display.h"
#include "pages/startup/screen_handover.h"
#include "pages/theme/theme.h"
#include "platform/protocols/board_item_control.h"
#include "post/boot/boot_launch.h"

namespace {

NodeRef gBootMenuRoot;

// The boot-menu entry behind each row of the list.
std::vector<size_t> ListEnabledEntries() {
  std::vector<size_t> entries;
  for (size_t entry = 0; entry < GetBootEntryCount(); ++entry) {
    if (!IsBootEntryDisabled(entry, false, false)) entries.push_back(entry);
  }
  return entries;
}

ValueData ListEntryNames() {
  OPTION_LIST names;
  for (const size_t entry : ListEnabledEntries())
    names.entries.push_back(GetBootEntryName(entry, false));
  return names;
}

void BootRow(const WidgetValue& row) {
  const std::vector<size_t> entries = ListEnabledEntries();
  if (row.Number() < entries.size()) {
    const ScreenHandover handover;
    BootFromMenuIndex(entries[row.Number()]);
  }
  ReturnToFormPage();
}

enum class Row { Root, Backdrop, Band, Column, Title, Rule, List, Cancel };

constexpr GUI_ATTRIBUTE kRuleStyle[] = {{Attribute::TextColour, 0xFF777777}};

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Popup, {0, 0, 1024, 786}, {}, {}, {.onAbort = ReturnToFormPage}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Band, Row::Root, WidgetKind::Picture, {0, 229, 1024, 410}, theme::kBand},
    {Row::Column, Row::Root, WidgetKind::Grid, {256, 239, 512, 340}},
    {Row::Title, Row::Column, WidgetKind::Label, {0, 0, 512}, theme::kTitle, StringId::BootMenu},
    {Row::Rule, Row::Column, WidgetKind::Shape, {0, 0, 512, 10}, kRuleStyle},
    {Row::List,
     Row::Column,
     WidgetKind::ListBox,
     {0, 0, 512, 300},
     theme::kListBox,
     {},
     {.onValue = BootRow,
      .onAbort = ReturnToFormPage,
      .value = [] { return WidgetValue(0); },
      .data = ListEntryNames}},
    {Row::Cancel,
     Row::Root,
     WidgetKind::PushButton,
     {638, 594, 130, 35},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = ReturnToFormPage}},
};

}  // namespace

void ShowBootMenu() {
  if (ListEnabledEntries().empty()) {
    ShowNotice(GetString(StringId::BootMenu), GetString(StringId::NoBootableDevices));
    return;
  }
  FreeNodeTree(gBootMenuRoot);
  gBootMenuRoot = BuildPage(kRows);
  ShowPage(gBootMenuRoot);
}

void HandleHotKeyF8() {
  const auto control = ReadBoardItemControl();
  if (control && control->unbrandedSetup && gBriskModeRoot && gCurrentPageNode == gBriskModeRoot)
    ShowBootMenu();
}
