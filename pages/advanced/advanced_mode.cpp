// The page of Advanced Mode: the bars, the tabs and the help around the forms.
#include "pages/actions/confirmations.h"
#include "pages/actions/hot_keys.h"
#include "pages/actions/save_review.h"
#include "pages/advanced/form_pages.h"
#include "pages/advanced/monitor_panel.h"
#include "pages/advanced/shell.h"
#include "pages/advanced/tabs.h"
#include "pages/advanced/top_bar.h"
#include "pages/brisk/faq_popup.h"
#include "pages/date_time/date_time_popup.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"
#include "pages/questions/ports.h"
#include "pages/questions/question_refresh.h"
#include "pages/questions/question_rows.h"
#include "pages/search/search_page.h"
#include "pages/starlist/starlist_page.h"
#include "pages/startup/setup_entry.h"
#include "pages/theme/theme.h"
#include "pages/vixfan/vixfan_page.h"

namespace {

using enum WidgetKind;
using enum ShellPart;

enum class Row { Root, Decoration, Logo, Forms, TopBar, Tools, BottomBar, Button };

constexpr EFI_FORM_ID kPrebuiltForms[] = {kMainFormId, 10009, 10010, kStarlistFormId,
                                          10013,       10015, 10017, 10018};

// Found once, since the forms under the host are many.
struct SHELL_PARTS {
  std::array<NodeRef, 3> nodes;
};

void OnEscape() {
  if (!GoBackOneForm()) ConfirmReturnToFrontPage();
}

template <StringId kTip>
void ShowTip(GUI_NODE& /*button*/, WIDGET_EVENT& event) {
  ShowButtonTip(event, kTip);
}

constexpr auto kRootStyle =
    theme::Extend(theme::kCanvasFill, {{Attribute::Navigation, PageNavigation::TabAreas}});
constexpr auto kLogoStyle = theme::Picture(SkinImage::Logo);
constexpr auto kTitleStyle = theme::Line(theme::kTitleSize, theme::kText);
constexpr auto kVersionStyle = theme::Line(theme::kCaptionSize, theme::kMutedText, Alignment::End);
constexpr auto kHelpMarkStyle = theme::Picture(SkinImage::HelpMark);
constexpr GUI_ATTRIBUTE kHelpStyle[] = {{Attribute::TextSize, theme::kSmallSize},
                                        {Attribute::TextColour, theme::kMutedText}};
constexpr GUI_ATTRIBUTE kHostStyle[] = {{Attribute::ClipChildren, true}};
constexpr GUI_ATTRIBUTE kTabStripStyle[] = {{Attribute::TrackSelection, true},
                                            {Attribute::ListSpacing, 3}};
constexpr GUI_ATTRIBUTE kToolsStyle[] = {{Attribute::ListSpacing, 22}, {Attribute::NoWrap, true}};
constexpr GUI_ATTRIBUTE kTopBarStyle[] = {{Attribute::Navigation, PageNavigation::RowClosed}};
constexpr GUI_ATTRIBUTE kBottomBarStyle[] = {{Attribute::GridMode, GridMode::FromBottomRight}};

constexpr auto kLanguageStyle = theme::IconButton(SkinImage::Language, SkinImage::LanguageHot);
constexpr auto kStarlistStyle = theme::IconButton(SkinImage::Favourite, SkinImage::FavouriteHot);
constexpr auto kSearchStyle = theme::IconButton(SkinImage::Search, SkinImage::SearchHot);
constexpr auto kFanStyle = theme::IconButton(SkinImage::FanControl, SkinImage::FanControlHot);
constexpr auto kHotKeysStyle = theme::IconButton(SkinImage::HotKeys, SkinImage::HotKeysHot);
constexpr auto kSwitchStyle = theme::IconButton(SkinImage::SwitchMode, SkinImage::SwitchModeHot);

constexpr NODE_FRAME kBarButton = {0, 0, 0, 26};
// Right of the form host, between the bars.
constexpr NODE_FRAME kMonitorPanelFrame = {824, 121, 200, 607};
constexpr GUI_PAGE_ROW kDivider = {
    Row::Decoration, Row::BottomBar, Picture, {0, 0, 1, 26}, theme::kRuleFill};

// The host comes before the tabs, so that the Tab key enters the area at a question: a tab opens
// its page as soon as it has the focus.
constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root,
     {},
     Page,
     kFullScreen,
     kRootStyle,
     {},
     {.onAbort = OnEscape, .onTick = TickQuestionRefresh}},
    {Row::Decoration, Row::Root, Picture, {0, 0, 1024, 120}, theme::kPanelFill},
    {Row::Decoration, Row::Root, Picture, {0, 119, 1024, 2}, theme::kRuleFill},
    {Row::Decoration, Row::Root, Picture, {0, 728, 1024, 40}, theme::kPanelFill},
    {Row::Logo, Row::Root, Picture, {19, 15, 67, 14}, kLogoStyle},
    {Row::Decoration,
     Row::Root,
     Label,
     {105, 9, 500, 26},
     kTitleStyle,
     StringId::AdvancedModeTitle},
    {Row::Decoration, Row::Root, Label, {620, 9, 384, 26}, kVersionStyle, StringId::SetupVersion},

    {Row::Forms, Row::Root, SetupPage, {0, 0, 1024, 728}},
    {FormHost, Row::Forms, Page, kFormHostFrame, kHostStyle},
    {TabStrip, Row::Forms, HorizontalList, {20, 90, 984, 29}, kTabStripStyle},
    {Row::Decoration, Row::Forms, Picture, {20, 640, 784, 2}, theme::kPanelFill},
    {Row::Decoration, Row::Forms, Picture, {20, 650, 20, 20}, kHelpMarkStyle},
    {HelpText, Row::Forms, Label, {50, 651, 754, 74}, kHelpStyle},

    {Row::TopBar, Row::Root, Page, {0, 40, 1024, 44}, kTopBarStyle},
    {Row::Button,
     Row::TopBar,
     Clock,
     {18, 3, 170, 36},
     theme::kClock,
     {},
     {.onActivate = OpenDateTimePopup}},
    {Row::Decoration, Row::TopBar, Picture, {198, 9, 1, 26}, theme::kRuleFill},
    {Row::Tools, Row::TopBar, HorizontalList, {212, 9, 792, 26}, kToolsStyle},
    {Row::Button,
     Row::Tools,
     PushButton,
     kBarButton,
     kLanguageStyle,
     StringId::LanguageButton,
     {.onEvent = OnLanguageButtonEvent}},
    {Row::Button,
     Row::Tools,
     PushButton,
     kBarButton,
     kStarlistStyle,
     StringId::StarlistButton,
     {.onActivate = OpenStarlistPage, .onEvent = ShowTip<StringId::StarlistTip>}},
    {Row::Button,
     Row::Tools,
     PushButton,
     kBarButton,
     kFanStyle,
     StringId::VixFanButton,
     {.onActivate = OpenVixFanPage, .onEvent = ShowTip<StringId::VixFanTip>}},
    {Row::Button,
     Row::Tools,
     PushButton,
     kBarButton,
     kSearchStyle,
     StringId::SearchButton,
     {.onActivate = OpenSearchPage, .onEvent = ShowTip<StringId::Search>}},
    {Row::Button,
     Row::Tools,
     PushButton,
     kBarButton,
     kHotKeysStyle,
     StringId::HotKeys,
     {.onActivate = HandleHotKeyF1, .onEvent = ShowTip<StringId::HotKeysTip>}},

    {Row::BottomBar, Row::Root, Grid, {0, 735, 1014, 26}, kBottomBarStyle},
    {Row::Button,
     Row::BottomBar,
     PushButton,
     kBarButton,
     theme::kBarButton,
     StringId::LastModifiedButton,
     {.onActivate = ShowEventLog}},
    kDivider,
    {Row::Button,
     Row::BottomBar,
     PushButton,
     kBarButton,
     kSwitchStyle,
     StringId::BriskModeButton,
     {.onActivate = SwitchToBriskMode}},
    kDivider,
    {Row::Button,
     Row::BottomBar,
     PushButton,
     kBarButton,
     theme::kBarButton,
     StringId::SearchOnFaq,
     {.onEvent = OnFaqButtonEvent}},
};

void BuildAdvancedModeShell() {
  gAdvancedModeRoot = BuildPage(kRows);
  if (gBoardItemControl1 != 0) RemovePageRows(*gAdvancedModeRoot, {Row::Logo});
  for (const ShellPart part : {TabStrip, FormHost, HelpText}) {
    RunState<SHELL_PARTS>().nodes[static_cast<size_t>(part)] =
        FindChildNode(gAdvancedModeRoot, part);
  }
}

}  // namespace

GUI_NODE* FindShellPart(ShellPart part) {
  if (!gAdvancedModeRoot) return nullptr;
  return RunState<SHELL_PARTS>().nodes[static_cast<size_t>(part)];
}

void BuildAdvancedModePage() {
  BuildAdvancedModeShell();
  BuildAdvancedModeTabs();
  BuildHardwareMonitorPanel(*gAdvancedModeRoot, kMonitorPanelFrame);
  for (const EFI_FORM_ID formId : kPrebuiltForms) {
    if (const PAGE_INFO* page = FindPageByForm(formId)) ProvideFormPage(page->pageId);
  }
}

void OnQuestionRowFocus(GUI_NODE& row, bool clear) {
  SetNodeText(FindShellPart(HelpText), clear ? std::u16string() : GetRowHelp(row));
}
