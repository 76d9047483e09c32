#include "pages/search/search_page.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "pages/advanced/form_pages.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"
#include "pages/popups/message_box_page.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/question_rows.h"
#include "pages/search/search.h"
#include "pages/theme/theme.h"
#include "platform/protocols/post_services.h"

namespace {

using namespace theme;

constexpr uint16_t kLongestQuery = 31;

enum class Row { Root, Logo, Label, Query, Button, Note, Rule, Results };

struct SEARCH_PAGE {
  NodeRef root;
  std::u16string query;
  NodeRef returnPage;
  NodeRef returnFocus;
  NodeRef returnTabPage;
};

SEARCH_PAGE& Search() { return RunState<SEARCH_PAGE>(); }
GUI_NODE* Find(Row row) { return FindChildNode(Search().root, row); }

void CloseSearchPage() {
  const SEARCH_PAGE closed = std::exchange(Search(), {});
  FreeNodeTree(closed.root);
  gFormPageNode = closed.returnPage;
  gFormFocusControl = closed.returnFocus;
  gCurrentTabPage = closed.returnTabPage;
  MarkAllPagesRefresh();
  ReturnToFormPage();
}

void ShowSearchResults(const std::vector<CONTROL_INFO*>& results) {
  GUI_NODE& list = *Find(Row::Results);
  FreeChildNodes(list);
  for (CONTROL_INFO* question : results)
    BuildQuestionRow(list, *question, {.reportsFocus = false, .dramReadings = false});
  RefreshNode(&list);
  FocusNode(&list);
}

void Tell(StringId title, std::u16string_view text) {
  gFormFocusControl = Find(Row::Query);
  ShowMessageText(title, text, MessageBoxType::kOk);
}

void SearchFor(std::u16string query) {
  Search().query = query;
  if (query.empty() || (query.size() == 1 && !IsDigit(query.front())))
    return Tell({}, GetString(StringId::QueryTooShort));
  const std::vector<CONTROL_INFO*> results = RunSearch(query);
  ShowSearchResults(results);
  if (results.empty())
    Tell(StringId::NotFound,
         FormatText(GetString(StringId::NoSearchResults), ToUpperCase(std::move(query))));
}

void OnSearchOk() { Find(Row::Query)->Widget()->OnKey(ACTION_SELECT); }

constexpr auto kLogo = Picture(SkinImage::Logo);
constexpr auto kLabel = Line(kTitleSize, kAmber);
constexpr auto kSearchButton = Extend(kButton, {{Attribute::Background, kField}});

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Page, kFullScreen, kCanvasFill, {}, {.onAbort = CloseSearchPage}},
    {Row::Logo, Row::Root, WidgetKind::Picture, {20, 16, 67, 14}, kLogo},
    {Row::Label, Row::Root, WidgetKind::Label, {116, 80, 130, 34}, kLabel, StringId::Search},
    {Row::Query,
     Row::Root,
     WidgetKind::EditBox,
     {256, 80, 392, 34},
     kEditBox,
     {},
     {.onValue = [](const WidgetValue& query) { SearchFor(std::u16string(query.Text())); },
      .onAbort = CloseSearchPage,
      .value = [] { return WidgetValue(Search().query); },
      .data =
          [] {
            return ValueData(LENGTH_RANGE{0, kLongestQuery});
          }}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {668, 80, 115, 34},
     kSearchButton,
     StringId::UpdateOk,
     {.onActivate = OnSearchOk}},
    {Row::Button,
     Row::Root,
     WidgetKind::PushButton,
     {793, 80, 115, 34},
     kSearchButton,
     StringId::BrowserExit,
     {.onActivate = CloseSearchPage}},
    {Row::Note,
     Row::Root,
     WidgetKind::Label,
     {116, 132, kQuestionListWidth},
     kHint,
     StringId::SearchNote},
    {Row::Rule, Row::Root, WidgetKind::Picture, {116, 200, kQuestionListWidth, 1}, kRuleFill},
    {Row::Results, Row::Root, WidgetKind::VerticalList, {116, 212, kQuestionListWidth, 536}},
};

}  // namespace

void OpenSearchPage() {
  FreeNodeTree(Search().root);
  Search() = {
      BuildPage(kRows, kQuestionLayout), {}, gCurrentPageNode, GetFocusedNode(), gCurrentTabPage};
  // Its rows edit values as those of a form page do.
  Find(Row::Results)->code = ControlCode::QuestionList;
  gFormPageNode = gCurrentTabPage = Search().root;
  gFormFocusControl = Find(Row::Query);
  ReturnToFormPage();
}
