#include "pages/brisk/boot_priority_panel.h"

#include "engine/boot_options/boot_options.h"
#include "engine/values/variable_cache.h"
#include "gui/containers/scroll_list_container.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/brisk/brisk_style.h"
#include "pages/front/boot_option_items.h"
#include "pages/front/reorder_strip.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"

namespace {

using namespace brisk;

enum class Row { Panel, Heading, Advice, SwitchAll, Strip };

struct BOOT_PRIORITY_PANEL {
  NodeRef above;
  bool expanded = false;
  IdList pendingOrder;  // of the options that have items; empty until one is moved
};

BOOT_PRIORITY_PANEL& State() { return RunState<BOOT_PRIORITY_PANEL>(); }

constexpr struct {
  int16_t panelY;
  int16_t panelHeight;
  int16_t stripHeight;
} kCollapsed = {230, 311, 245}, kExpanded = {0, 541, 473};

void OnBriskSwitchAll() {
  const bool expanded = State().expanded = !State().expanded;
  const auto& size = expanded ? kExpanded : kCollapsed;
  GUI_NODE& panel = *FindChildNode(gBriskModeRoot, Row::Panel);
  GUI_NODE& strip = *FindChildNode(&panel, Row::Strip);
  SetNodeShown(State().above, !expanded);
  RefreshNode(State().above);
  SetNodeAttribute(panel, Attribute::Y, size.panelY);
  SetNodeAttribute(panel, Attribute::Height, size.panelHeight);
  SetNodeAttribute(strip, Attribute::Height, size.stripHeight);
  strip.WidgetAs<CHorizontalScrollContainer>()->ResetScroll();
}

constexpr GUI_ATTRIBUTE kStrip[] = {{Attribute::Orientation, Orientation::Vertical},
                                    {Attribute::ListSpacing, 10}};

constexpr SkColor kFocusedItemText = 0xCC1CECFE;
constexpr GUI_ATTRIBUTE kItem[] = {
    {Attribute::Width, 271},
    {Attribute::Height, 54},
    {Attribute::TextSize, 12},
    {Attribute::TextX, 44},
    {Attribute::TextPaddingRight, 24},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TitleAutoHeight, true},
    {Attribute::TextColour, kColorWhite},
    {Attribute::HoverTextColour, kColorWhite},
    {Attribute::FocusTextColour, kFocusedItemText},
    {Attribute::HoverFocusTextColour, kFocusedItemText},
};

constexpr SkinImage kItemImages[] = {SkinImage::BootItemFloppy, SkinImage::BootItemDrive,
                                     SkinImage::BootItemDisc, SkinImage::BootItemUsb};

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Panel, {}, WidgetKind::Page, {0, kCollapsed.panelY, 297, kCollapsed.panelHeight}},
    {Row::Heading, Row::Panel, WidgetKind::Label, {13, 10, 175}, kHeading, StringId::BootPriority},
    {Row::Advice, Row::Panel, WidgetKind::Label, {13, 41, 270}, kAdvice, StringId::DragBootItems},
    {Row::SwitchAll,
     Row::Panel,
     WidgetKind::PushButton,
     {188, 6, 89, 30},
     kButton,
     StringId::SwitchAll,
     Runs(OnBriskSwitchAll)},
    {Row::Strip,
     Row::Panel,
     WidgetKind::HorizontalScroll,
     {13, 66, 271, kCollapsed.stripHeight},
     kStrip},
};

// A disabled option's marker is the number of no option.
bool HasItem(uint16_t number) {
  const BOOT_OPTION* option = BootOptionByNumber(number);
  return option && !option->IsHidden();
}

IdList ListShownOptions() {
  IdList shown = ReadCachedBootOrder();
  std::erase_if(shown, [](uint16_t number) { return !HasItem(number); });
  return shown;
}

}  // namespace

void AppendBootPriorityPanel(GUI_NODE& column, GUI_NODE& above) {
  State().above = &above;
  AppendRows(column, kRows);
}

void BuildBriskBootPriorityItems() {
  State().pendingOrder.clear();
  GUI_NODE& strip = *FindChildNode(gBriskModeRoot, Row::Strip);
  FillReorderStrip(
      strip, ListShownOptions(),
      [&strip](uint16_t number) { AppendBootOptionItem(strip, number, kItem, kItemImages); },
      [](const IdList& order) { State().pendingOrder = order; });
}

// The entries without an item keep their places.
void CommitBriskBootOrder() {
  const IdList pending = std::exchange(State().pendingOrder, {});
  VARIABLE_CACHE_ENTRY* order = gVariableCache.Entry(kBootOrderVariable);
  if (!order || pending.empty() || !std::ranges::is_permutation(pending, ListShownOptions()))
    return;
  auto next = pending.begin();
  for (uint16_t& number : order->As<uint16_t>()) {
    if (HasItem(number)) number = *next++;
  }
}
