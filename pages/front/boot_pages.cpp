#include "pages/front/boot_pages.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/order_merge.h"
#include "engine/commit/message_boxes.h"
#include "engine/commit/option_orders.h"
#include "engine/values/value_conversion.h"
#include "engine/values/variable_cache.h"
#include "pages/front/boot_option_items.h"
#include "pages/front/front_page.h"
#include "pages/front/reorder_strip.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/popups/message_box_page.h"
#include "pages/startup/screen_handover.h"
#include "pages/theme/theme.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_launch.h"
#include "post/boot/boot_menu.h"

namespace {

struct BOOT_PAGES {
  NodeRef devicePage;
  NodeRef priorityPage;
  IdList pendingOrder;  // empty until an item is moved
};

BOOT_PAGES& State() { return RunState<BOOT_PAGES>(); }

void OnBootDevicePageBack() {
  OpenMessageBox(kSaveAndExitBox, {ReturnToFrontPage, ShowBootDevicePage});
}
void OnBootPriorityPageBack() {
  OpenMessageBox(kSaveAndExitBox, {SaveBootPriorityOrder, ShowBootPriorityPage});
}

enum class Row { Root, Backdrop, Back, Title, SideList, SideEntry, Entries };

constexpr SkColor kHeadingColour = 0xFFF08040;
// The side list is light, and its entry darkens like a field when it has the focus.
constexpr SkColor kSideEntryColour = 0xFFC9CED6;
constexpr SkColor kSideEntryHoverColour = 0xFFE8EBEF;
constexpr auto kHeadingStyle = theme::Paragraph(40, kHeadingColour);

constexpr GUI_ATTRIBUTE kEntryStyle[] = {
    {Attribute::Width, 530},
    {Attribute::Height, 50},
    {Attribute::TextSize, 18},
    {Attribute::TextX, 110},
    {Attribute::TextPaddingRight, 12},
    {Attribute::TitleAutoHeight, true},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TextColour, kDarkGrey},
    {Attribute::HoverTextColour, kDarkGrey},
    {Attribute::FocusTextColour, kColorWhite},
    {Attribute::HoverFocusTextColour, kColorWhite},
};

constexpr SkinImage kEntryImages[] = {SkinImage::BootEntryFloppy, SkinImage::BootEntryDrive,
                                      SkinImage::BootEntryDisc, SkinImage::BootEntryUsb};

constexpr NODE_FRAME kBackFrame = {40, 80, 48, 48};
constexpr NODE_FRAME kHeadingFrame = {100, 80, 840};
constexpr NODE_FRAME kEntriesFrame = {340, 130, 580, 568};

constexpr GUI_PAGE_ROW kDeviceRows[] = {
    {Row::Root, {}, WidgetKind::Page, kFullScreen, {}, {}, {.onAbort = OnBootDevicePageBack}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, kFullScreen},
    {Row::Back,
     Row::Root,
     WidgetKind::PushButton,
     kBackFrame,
     {},
     {},
     {.onActivate = OnBootDevicePageBack}},
    {Row::Title, Row::Root, WidgetKind::Label, kHeadingFrame, kHeadingStyle, StringId::BbsMenu},
    {Row::Entries, Row::Root, WidgetKind::VerticalList, kEntriesFrame},
};

constexpr GUI_PAGE_ROW kPriorityRows[] = {
    {Row::Root,
     {},
     WidgetKind::Page,
     kFullScreen,
     {},
     {},
     {.onAbort = OnBootPriorityPageBack, .onEvent = MoveStripItemByKey}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, kFullScreen},
    {Row::Back,
     Row::Root,
     WidgetKind::PushButton,
     kBackFrame,
     {},
     {},
     {.onActivate = OnBootPriorityPageBack}},
    {Row::Title, Row::Root, WidgetKind::Label, kHeadingFrame, kHeadingStyle, StringId::Boot},
    {Row::SideList, Row::Root, WidgetKind::VerticalList, {0, 140, 320, 568}},
    {Row::SideEntry,
     Row::SideList,
     WidgetKind::PushButton,
     {0, 0, 320, 40},
     kEntryStyle,
     StringId::BootOrder},
    {Row::Entries, Row::Root, WidgetKind::HorizontalScroll, kEntriesFrame},
};

constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {
    {Row::Backdrop, Attribute::Image, SkinImage::BootPageBackdrop},
    {Row::SideEntry, Attribute::TextX, 100},
    {Row::SideEntry, Attribute::Background, kSideEntryColour},
    {Row::SideEntry, Attribute::HoverBackground, kSideEntryHoverColour},
    {Row::SideEntry, Attribute::FocusBackground, theme::kField},
    {Row::SideEntry, Attribute::HoverFocusBackground, theme::kField},
    {Row::Entries, Attribute::Orientation, Orientation::Vertical},
    {Row::Entries, Attribute::ExtraCrossSize, 100},
    {Row::Entries, Attribute::ListStart, 10},
    {Row::Entries, Attribute::ListSpacing, 10},
};

GUI_NODE* BuildBootPage(RowTable rows) {
  GUI_NODE* page = BuildPage(rows, kLayout);
  SetButtonImages(*FindChildNode(page, Row::Back), SkinImage::BackButton);
  return page;
}

void BootEntry(uint16_t index) {
  gBootMenuSelection = index;
  {
    const ScreenHandover handover;
    BootFromMenuIndex(index);
  }
  ReturnToFormPage();
}

// The stored order may also name options that another driver made while setup ran, which are
// loaded at the next boot. They get no item, and keep their places when the order is saved.
bool IsFirstLoadedPlace(const IdList& order, IdList::const_iterator place) {
  return BootOptionByNumber(*place) && std::find(order.begin(), place, *place) == place;
}

IdList ListLoadedOptions(const IdList& order) {
  IdList listed;
  for (auto place = order.begin(); place != order.end(); ++place) {
    if (IsFirstLoadedPlace(order, place)) listed.push_back(*place);
  }
  return listed;
}

// Else the next save would put the old order back. The stored order may name options that others
// made meanwhile, which setup does not list: the rows name each listed option once, as after a
// reload.
void StoreInEditCache(const IdList& order) {
  VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(kBootOrderVariable);
  if (!entry) return;
  *entry = Buffer::Copy(BytesOfRange(order));
  TakeLoadedOrder(kBootOrderVariable);
  MarkDisabledOptions(gVariableCache);
}

}  // namespace

void BuildBootDevicePage() {
  State().devicePage = BuildBootPage(kDeviceRows);
  PrepareBootMenuList();
  GUI_NODE& list = *FindChildNode(State().devicePage, Row::Entries);
  for (const auto& [name, index] : gBootMenuList) {
    GUI_NODE& entry = AppendChildNode(list, {{}, {}, WidgetKind::PushButton, {}, kEntryStyle});
    ShowNameOnButton(entry, [name = name] { return name; });
    entry.behaviour.onActivate = [index = index] { BootEntry(index); };
    SetButtonImages(entry, SkinImage::BootEntryStart);
  }
}

void ShowBootDevicePage() { ShowPage(State().devicePage); }

void BuildBootPriorityPage() { State().priorityPage = BuildBootPage(kPriorityRows); }

void OpenBootPriorityPage() {
  GUI_NODE* strip = FindChildNode(State().priorityPage, Row::Entries);
  if (!strip) return;
  State().pendingOrder.clear();
  FillReorderStrip(
      *strip, ListLoadedOptions(ReadStoredBootOrder()),
      [strip](uint16_t number) { AppendBootOptionItem(*strip, number, kEntryStyle, kEntryImages); },
      [](const IdList& order) { State().pendingOrder = order; });
  ShowBootPriorityPage();
}

void ShowBootPriorityPage() { ShowPage(State().priorityPage); }

void SaveBootPriorityOrder() {
  IdList moved = std::exchange(State().pendingOrder, {});
  std::erase_if(moved, [](uint16_t number) { return !IsOptionStored(u"Boot", number); });
  const IdList stored = ReadStoredBootOrder();
  // The stored order may name options that the page does not list, which keep their places.
  IdList order = moved.empty() ? IdList{} : PlaceMovedOptions(stored, moved);
  if (order == stored) order.clear();
  const bool failed =
      !order.empty() && IsError(WriteVariable(u"BootOrder", EFI_GLOBAL_VARIABLE,
                                              kStoredRuntimeVariable, BytesOfRange(order)));
  if (!order.empty() && !failed) StoreInEditCache(order);
  ReturnToFrontPage();
  if (failed) ShowNotice(GetString(StringId::Error), GetString(StringId::SaveFailed));
}
