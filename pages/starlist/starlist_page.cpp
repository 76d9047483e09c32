#include "pages/starlist/starlist_page.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "gui/containers/vertical_list_container.h"
#include "pages/advanced/form_pages.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/question_display.h"
#include "pages/starlist/starlist.h"
#include "pages/theme/theme.h"

namespace {

using namespace theme;

enum class Row {
  Root,
  Fill,
  Logo,
  Heading,
  TreeMap,
  FormButton,
  TreeHost,
  Tree,
  TreeItem,
  Favourites,
  Favourite,
  Button,
  ExpandAll,
  Help
};

// Their contents make no favourites: they are commands, passwords and lists made at run time.
constexpr EFI_FORM_ID kUnexpandedForms[] = {0,     10005, 10022, 10023, 10024, 10025,
                                            10027, 10028, 10038, 10081, 10258};

struct STARLIST_PAGE {
  NodeRef root;
  bool expanded = false;
};

GUI_NODE* Find(Row row) { return FindChildNode(RunState<STARLIST_PAGE>().root, row); }

constexpr auto kItemColours = std::to_array<GUI_ATTRIBUTE>({
    {Attribute::TextSize, kSmallSize},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TextColour, kText},
    {Attribute::HoverTextColour, kCyan},
    {Attribute::FocusTextColour, kAmber},
    {Attribute::HoverFocusTextColour, kBrightAmber},
    {Attribute::DisabledTextColour, kDisabledText},
    {Attribute::Background, kPanel},
    {Attribute::DisabledBackground, kPanel},
    {Attribute::HoverBackground, kField},
    {Attribute::FocusBackground, kRowFocus},
    {Attribute::HoverFocusBackground, kRowFocus},
});
constexpr auto kFormButton =
    Extend(kItemColours, {{Attribute::TextSize, kBodySize}, {Attribute::TextX, 14}});
constexpr auto kTreeItem =
    Extend(kItemColours, {{Attribute::AutoHeight, true},
                          {Attribute::Focusable, true},
                          {Attribute::CollapsedIcon, SkinImage::TreeCollapsed},
                          {Attribute::ExpandedIcon, SkinImage::TreeExpanded},
                          {Attribute::NodeActionIcon, SkinImage::TreeAdd},
                          {Attribute::HotNodeActionIcon, SkinImage::TreeAddHot}});
constexpr auto kFavourite =
    Extend(kItemColours, {{Attribute::TextX, 14},
                          {Attribute::ActionIcon, SkinImage::RemoveFavourite},
                          {Attribute::HotActionIcon, SkinImage::RemoveFavouriteHot}});
constexpr auto kAreas = Extend(kCanvasFill, {{Attribute::Navigation, PageNavigation::TabAreas}});
constexpr auto kSmallButton =
    Extend(kButton, {{Attribute::TextSize, kSmallSize}, {Attribute::Background, kField}});
constexpr auto kLogo = Picture(SkinImage::Logo);

constexpr auto IconOnly(SkinImage icon, SkinImage hotIcon) {
  return std::to_array<GUI_ATTRIBUTE>({{Attribute::Image, icon},
                                       {Attribute::HoverImage, hotIcon},
                                       {Attribute::FocusImage, hotIcon},
                                       {Attribute::HoverFocusImage, hotIcon}});
}
constexpr auto kPageUp = IconOnly(SkinImage::TreePageUp, SkinImage::TreePageUpHot);
constexpr auto kPageDown = IconOnly(SkinImage::TreePageDown, SkinImage::TreePageDownHot);

void Leave() {
  FreeNodeTree(RunState<STARLIST_PAGE>().root);
  ReturnToFormPage();
  ReloadStarlistTab();
}

NODE_BEHAVIOUR DescribeQuestion(CONTROL_INFO& question,
                                std::function<void(ItemCommand)> onCommand) {
  return {.onValue =
              [onCommand = std::move(onCommand)](const WidgetValue& command) {
                onCommand(static_cast<ItemCommand>(command.Number()));
              },
          .value = [&question] { return StripColorEscapes(GetControlPrompt(question)); },
          .state =
              [&question] {
                return GetConditionState(question) == WidgetState::Hidden ? WidgetState::Hidden
                                                                          : WidgetState::Normal;
              }};
}

void ListFavourites();

void OnFavouriteItemEvent(CONTROL_INFO& question, ItemCommand command) {
  if (command == ItemCommand::Open) {
    Leave();
    return GoToQuestion(question);
  }
  const std::vector<CONTROL_INFO*> before = GetFavourites();
  const size_t place = std::ranges::find(before, &question) - before.begin();
  RemoveFavourite(question);
  ListFavourites();

  // The focus goes to the next one that is shown, else to the one before.
  const auto& items = Find(Row::Favourites)->children;
  const auto takesFocus = [](const Ref<GUI_NODE>& item) { return FocusNode(item.Get()); };
  const auto next = items.begin() + std::min(place, items.size());
  if (std::none_of(next, items.end(), takesFocus) &&
      std::none_of(std::reverse_iterator(next), items.rend(), takesFocus))
    FocusNode(Find(Row::Tree));
}

void AppendFavouriteItem(CONTROL_INFO& question) {
  GUI_NODE& item =
      AppendChildNode(*Find(Row::Favourites),
                      {Row::Favourite, {}, WidgetKind::ImageButton, {0, 0, 318, 30}, kFavourite});
  item.behaviour = DescribeQuestion(
      question, [&question](ItemCommand command) { OnFavouriteItemEvent(question, command); });
}

void ListFavourites() {
  FreeChildNodes(*Find(Row::Favourites));
  for (CONTROL_INFO* question : GetFavourites()) AppendFavouriteItem(*question);
  RefreshNode(Find(Row::Favourites));
}

void OnTreeItemEvent(CONTROL_INFO& question, ItemCommand command) {
  if (command == ItemCommand::Open)
    return SetNodeText(Find(Row::Help), GetHiiStringById(question.hiiHandle, question.helpId));
  if (!AddFavourite(question)) return;
  AppendFavouriteItem(question);
  RefreshNode(Find(Row::Favourites));
  Find(Row::Favourites)->WidgetAs<CVerticalListContainer>()->RevealLastItem();
}

// `path` holds the pages being expanded, so that forms which refer to each other end.
void AddTreeItems(GUI_NODE& parent, std::vector<size_t> path) {
  for (size_t i = 0; CONTROL_INFO* control = GetPageControl(path.back(), i); ++i) {
    if (GetQuestionPrompt(control->question) == 0 ||
        GetConditionValue(*control) == kDynamicQuestionValue)
      continue;
    GUI_NODE& item = AppendChildNode(
        parent, {Row::TreeItem, {}, WidgetKind::TreeNode, {0, 0, 418, 30}, kTreeItem});
    item.behaviour = DescribeQuestion(
        *control, [control](ItemCommand command) { OnTreeItemEvent(*control, command); });

    const PAGE_INFO* target =
        control->type == ControlType::Ref ? GetPageRecord(control->destinationPageId) : nullptr;
    if (!target || std::ranges::count(path, target->pageId) != 0 ||
        std::ranges::count(kUnexpandedForms, target->formId) != 0)
      continue;
    SetNodeAttribute(item, Attribute::Expandable, true);
    path.push_back(target->pageId);
    AddTreeItems(item, path);
    path.pop_back();
  }
}

void ShowExpanded(bool expanded) {
  RunState<STARLIST_PAGE>().expanded = expanded;
  SetNodeText(Find(Row::ExpandAll), expanded ? StringId::CollapseAll : StringId::ExpandAll);
}

void ShowTree(const PAGE_INFO& page) {
  GUI_NODE& host = *Find(Row::TreeHost);
  FreeChildNodes(host);
  AddTreeItems(AppendChildNode(host, {Row::Tree, {}, WidgetKind::VerticalList, {0, 0, 434, 450}}),
               {page.pageId});
  ShowExpanded(false);
  RefreshNode(&host);
  FocusNode(&host);
}

void ToggleExpandAll() {
  GUI_NODE* tree = Find(Row::Tree);
  if (!tree) return;
  const bool expand = !RunState<STARLIST_PAGE>().expanded;
  tree->View()->BroadcastEvent(expand ? Notification::Expand : Notification::Collapse);
  tree->WidgetAs<CVerticalListContainer>()->ScrollTo(0);
  ShowExpanded(expand);
  FocusNode(Find(Row::ExpandAll));
}

template <CONTROL_ACTION key>
void PageTree() {
  if (GUI_NODE* tree = Find(Row::Tree)) tree->Widget()->OnKey(key);
}

template <void (*change)()>
void ChangeList() {
  change();
  ListFavourites();
}

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Page, kFullScreen, kAreas, {}, {.onAbort = Leave}},
    {Row::Logo, Row::Root, WidgetKind::Picture, {20, 16, 67, 14}, kLogo},
    {Row::Heading, Row::Root, WidgetKind::Label, {20, 54, 620}, kTitle, StringId::SetupTreeMap},
    {Row::Heading, Row::Root, WidgetKind::Label, {670, 54, 334}, kTitle, StringId::StarlistHeading},
    {Row::TreeMap, Row::Root, WidgetKind::VerticalList, {20, 90, 186, 450}, kPanelFill},
    {Row::TreeHost, Row::Root, WidgetKind::Page, {216, 90, 434, 450}, kPanelFill},
    {Row::Favourites, Row::Root, WidgetKind::VerticalList, {670, 90, 334, 450}, kPanelFill},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {216, 550, 32, 32},
     kPageUp,
     {},
     {.onActivate = PageTree<ACTION_PAGE_UP>, .unfocusable = true}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {256, 550, 32, 32},
     kPageDown,
     {},
     {.onActivate = PageTree<ACTION_PAGE_DOWN>, .unfocusable = true}},
    {Row::ExpandAll,
     Row::Root,
     WidgetKind::PushButton,
     {490, 550, 160, 32},
     kSmallButton,
     StringId::ExpandAll,
     {.onActivate = ToggleExpandAll}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {670, 550, 184, 32},
     kSmallButton,
     StringId::RecoverDefault,
     {.onActivate = ChangeList<RecoverDefaultFavourites>}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {864, 550, 140, 32},
     kSmallButton,
     StringId::DeleteAll,
     {.onActivate = ChangeList<DeleteAllFavourites>}},
    {Row::Fill, Row::Root, WidgetKind::Picture, {20, 606, 984, 1}, kRuleFill},
    {Row::Help,
     Row::Root,
     WidgetKind::Label,
     {20, 622, 820},
     kHint,
     StringId::StarlistInstructions},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {864, 712, 140, 36},
     kSmallButton,
     StringId::ExitEsc,
     {.onActivate = Leave}},
};

void BuildTreeMap() {
  for (const auto& page : gPageList) {
    if (!IsTabPage(*page) || page->formId == kStarlistFormId ||
        GetPageFormSetId(*page).guid != SECURE_BOOT_SETUP_FORMSET_GUID)
      continue;
    GUI_NODE& button = AppendChildNode(
        *Find(Row::TreeMap),
        {Row::FormButton, {}, WidgetKind::PushButton, {0, 0, 186, 36}, kFormButton});
    button.text = GetHiiStringById(page->hiiHandle, page->titleId);
    button.behaviour.onActivate = [form = page.get()] { ShowTree(*form); };
  }
}

}  // namespace

void OpenStarlistPage() {
  NodeRef& root = RunState<STARLIST_PAGE>().root;
  FreeNodeTree(root);
  root = BuildPage(kRows);
  BuildTreeMap();
  ListFavourites();
  ShowPage(root);
  if (const PAGE_INFO* main = FindPageByForm(kMainFormId)) ShowTree(*main);
}
