#include "pages/brisk/brisk_mode.h"

#include "engine/base/hii_strings.h"
#include "pages/actions/confirmations.h"
#include "pages/actions/save_review.h"
#include "pages/advanced/top_bar.h"
#include "pages/boot_menu/boot_menu_popup.h"
#include "pages/brisk/boot_priority_panel.h"
#include "pages/brisk/brisk_style.h"
#include "pages/brisk/faq_popup.h"
#include "pages/brisk/inventory_panel.h"
#include "pages/brisk/monitor_panels.h"
#include "pages/brisk/tuning_panel.h"
#include "pages/date_time/date_time_popup.h"
#include "pages/front/reorder_strip.h"
#include "pages/hardware/board_info.h"
#include "pages/model/node_widgets.h"
#include "pages/questions/form_navigation.h"
#include "pages/search/search_page.h"
#include "pages/startup/setup_entry.h"
#include "pages/vixfan/fan_config.h"

NodeRef gBriskModeRoot;

namespace {

using namespace brisk;

enum class Row {
  Root,
  Page,
  Picture,
  Logo,
  TopBar,
  Clock,
  Tools,
  Button,
  Information,
  Facts,
  Text,
  RightColumn,
  BootMenuPanel,
  BottomBar,
};

void OnPageEvent(GUI_NODE& page, WIDGET_EVENT& event) {
  if (event.code != EventCode::Key) return;
  // A hot key may open a popup, which returns here.
  if (GUI_NODE* focused = GetFocusedNode()) gFormFocusControl = focused;
  MoveStripItemByKey(page, event);
}

void OnSearchButtonEvent(GUI_NODE& button, WIDGET_EVENT& event) {
  ShowButtonTip(event, StringId::Search);
  RememberFocus(button, event);
}

void OnSaveAndExit() {
  CommitBriskBootOrder();
  OpenSaveReview();
}

template <InfoItem item, StringId label = StringId{}>
constexpr GUI_PAGE_ROW FactRow() {
  const auto getText = []() -> WidgetValue {
    const std::u16string text = gBoardInfo.GetInfoText(item, nullptr);
    return (label != StringId{} ? GetString(label) : u"") +
           (text.empty() ? GetString(StringId::NoReading) : text);
  };
  return {Row::Text, Row::Facts, WidgetKind::Label, {0, 0, 226}, kValue, {}, {.value = getText}};
}

constexpr auto kPanels = theme::Picture(SkinImage::BriskPanels);
constexpr auto kLogo = theme::Picture(SkinImage::Logo);
constexpr auto kTitle = theme::Line(theme::kTitleSize, theme::kText);
constexpr auto kToolBar = theme::Picture(SkinImage::ToolBarBackdrop);
constexpr auto kPanelRule = theme::Picture(SkinImage::PanelRule);
constexpr auto kLanguageButton = theme::IconButton(SkinImage::Language, SkinImage::LanguageHot);
constexpr auto kSearchButton = theme::IconButton(SkinImage::Search, SkinImage::SearchHot);
constexpr auto kModeButton = theme::IconButton(SkinImage::SwitchMode, SkinImage::SwitchModeHot);
constexpr auto kBootMenuButton =
    theme::Extend(theme::IconButton(SkinImage::BootMenuIcon, SkinImage::BootMenuIconFocus),
                  {{Attribute::TextSize, theme::kBodySize}, {Attribute::IconSize, 24}});

constexpr GUI_PAGE_ROW kBottomSeparator = {
    Row::Picture, Row::BottomBar, WidgetKind::Picture, {0, 0, 1, 24}, theme::kRuleFill};

constexpr GUI_PAGE_ROW BottomButton(StringId text, ROW_BEHAVIOUR behaviour,
                                    AttributeList style = theme::kBarButton) {
  return {Row::Button, Row::BottomBar, WidgetKind::PushButton, {0, 0, 150, 26}, style,
          text,        behaviour};
}

constexpr GUI_PAGE_ROW kTopRows[] = {
    {Row::Root,
     {},
     WidgetKind::Page,
     kFullScreen,
     theme::kCanvasFill,
     {},
     {.onTick = RefreshBriskMonitor}},
    {Row::Page, Row::Root, WidgetKind::Page, kFullScreen, {}, {}, {.onEvent = OnPageEvent}},
    {Row::Picture, Row::Page, WidgetKind::Picture, kFullScreen, kPanels},
    {Row::Logo, Row::Page, WidgetKind::Picture, {19, 15, 67, 14}, kLogo},
    {Row::Text, Row::Page, WidgetKind::Label, {105, 9, 500, 26}, kTitle, StringId::BriskModeTitle},

    {Row::TopBar, Row::Page, WidgetKind::Page, {0, 0, 1024, 80}},
    {Row::Clock,
     Row::TopBar,
     WidgetKind::Clock,
     {18, 43, 170, 36},
     theme::kClock,
     {},
     Runs(OpenDateTimePopup)},
    {Row::Picture, Row::TopBar, WidgetKind::Picture, {198, 49, 1, 24}, theme::kRuleFill},
    {Row::Picture, Row::TopBar, WidgetKind::Picture, {202, 41, 828, 30}, kToolBar},
    {Row::Tools, Row::TopBar, WidgetKind::HorizontalList, {208, 51, 816, 20}},
    {Row::Button,
     Row::Tools,
     WidgetKind::PushButton,
     {0, 0, 120, 18},
     kLanguageButton,
     StringId::LanguageButton,
     {.onEvent = OnLanguageButtonEvent}},
    {Row::Button,
     Row::Tools,
     WidgetKind::PushButton,
     {0, 0, 120, 18},
     kSearchButton,
     StringId::SearchButton,
     {.onActivate = OpenSearchPage, .onEvent = OnSearchButtonEvent}},

    {Row::Information, Row::Page, WidgetKind::Page, {0, 78, 726, 128}},
    {Row::Text,
     Row::Information,
     WidgetKind::Label,
     {18, 10, 226},
     kHeading,
     StringId::Information},
    {Row::Facts, Row::Information, WidgetKind::VerticalList, {18, 32, 226, 96}},
    FactRow<InfoItem::BoardAndVersion>(),
    FactRow<InfoItem::ProcessorName>(),
    FactRow<InfoItem::ProcessorClock, StringId::SpeedLabel>(),
    FactRow<InfoItem::MemorySummary, StringId::MemoryLabel>(),
};

constexpr GUI_PAGE_ROW kRightColumn = {Row::RightColumn, {}, WidgetKind::Page, {727, 78, 297, 608}};

constexpr GUI_PAGE_ROW kBootMenuRows[] = {
    {Row::BootMenuPanel, {}, WidgetKind::Page, {0, 541, 297, 66}},
    {Row::Picture, Row::BootMenuPanel, WidgetKind::Picture, {0, 4, 297, 2}, kPanelRule},
    {Row::Button,
     Row::BootMenuPanel,
     WidgetKind::PushButton,
     {13, 6, 271, 57},
     kBootMenuButton,
     StringId::BootMenuButton,
     Runs(ShowBootMenu)},
};

constexpr GUI_PAGE_ROW kBottomRows[] = {
    {Row::BottomBar, {}, WidgetKind::Grid, {0, 708, 1018, 29}},
    BottomButton(StringId::DefaultsButton, Runs(ConfirmLoadOptimizedDefaults)),
    kBottomSeparator,
    BottomButton(StringId::SaveAndExitButton, Runs(OnSaveAndExit)),
    kBottomSeparator,
    BottomButton(StringId::AdvancedModeButton, {.onActivate = SwitchToAdvancedMode}, kModeButton),
    kBottomSeparator,
    BottomButton(StringId::SearchOnFaq, {.onEvent = OnFaqButtonEvent}),
};

constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {
    {Row::TopBar, Attribute::Navigation, PageNavigation::RowPassBoth},
    {Row::Tools, Attribute::ListSpacing, 24},
    {Row::Tools, Attribute::NoWrap, true},
    {Row::BottomBar, Attribute::GridMode, GridMode::FromBottomRight},
};

bool IsFormPage() { return gBriskModeRoot && gFormPageNode == gBriskModeRoot; }

void LoadSettings(bool defaults) {
  BuildBriskBootPriorityItems();
  RefreshBriskMemoryProfile(defaults);
  LoadBriskPerformanceMode();
  InitVixFanConfig();
}

}  // namespace

void BuildBriskModePage() {
  gBriskModeRoot = BuildPage(kTopRows, kLayout);
  if (gBoardItemControl1 != 0) RemovePageRows(*gBriskModeRoot, {Row::Logo});
  GUI_NODE& page = *FindChildNode(gBriskModeRoot, Row::Page);
  AppendSensorColumns(*FindChildNode(&page, Row::Information));
  AppendInventoryPanel(page);
  AppendFanPanel(page);
  GUI_NODE& column = AppendChildNode(page, kRightColumn);
  AppendBootPriorityPanel(column, AppendTuningPanel(column));
  AppendRows(column, kBootMenuRows);
  AppendRows(page, kBottomRows);
}

void ShowBriskModePage() {
  if (!gBriskModeRoot) return;
  LoadSettings(false);
  MarkNodeRefresh(gBriskModeRoot);
  gFormPageNode = gFormFocusControl = gBriskModeRoot;
  ShowPage(gBriskModeRoot);
  RefreshBriskFanPreview();
  ReadAllBriskSensors();
}

void ShowAdvancedModePage() {
  UpdateBriskFanAnimations(false);
  CommitBriskSettings();
  gFormPageNode = gAdvancedModeRoot;
  if (!gFormFocusControl || &GetRootNode(*gFormFocusControl) != gAdvancedModeRoot)
    gFormFocusControl = gAdvancedModeFocus;
  MarkNodeRefresh(gAdvancedModeRoot);
  ReturnToFormPage();
}

void CommitBriskSettings() {
  if (!IsFormPage()) return;
  CommitBriskPerformanceMode();
  CommitBriskBootOrder();
}

void ReloadBriskSettings() {
  if (!IsFormPage()) return;
  LoadSettings(true);
  RefreshBriskFanPreview();
}
