#include "pages/actions/save_review.h"

#include "engine/base/hii_strings.h"
#include "engine/model/setup_run.h"
#include "pages/actions/change_list.h"
#include "pages/actions/saving.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/popups/popup_frame.h"
#include "pages/starlist/starlist.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Title, Text, Rule, List, Ok, Cancel };

constexpr int16_t kPageHeight = 786;
constexpr int16_t kBandHeight = 410;

// The review or the event log, whichever was opened last.
NodeRef gChangesPage;

// The change log and the favourites are written only once the settings were stored, so that the
// log never lists a change that a failed save lost.
void SaveReviewOk() {
  if (!SaveAndLeaveSetup()) return;
  WriteChangeLog();
  SaveStarlist();
  gResetRequired = true;
}

constexpr auto kListStyle = theme::Extend(theme::kListBox, {{Attribute::TextSize, 15}});

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Title, {}, WidgetKind::Label, {256, 239, 512, 36}, theme::kHeading},
    {Row::Text, {}, WidgetKind::Label, {256, 277, 512}, theme::kSmall},
    {Row::Rule, {}, WidgetKind::Shape, {256, 316, 512, 10}, theme::kPopupRule},
    {Row::List,
     {},
     WidgetKind::ListBox,
     {256, 332, 512, 240},
     kListStyle,
     {},
     {.onAbort = LeavePopup}},
    {Row::Ok,
     {},
     WidgetKind::PushButton,
     {498, 594, 130, 35},
     theme::kButton,
     StringId::Ok,
     {.onActivate = SaveReviewOk}},
    {Row::Cancel,
     {},
     WidgetKind::PushButton,
     {638, 594, 130, 35},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = ReturnToFormPage}},
};

GUI_NODE* Find(Row row) { return FindChildNode(gChangesPage, row); }

void BuildChangesPage(StringId title, StringId text, std::vector<std::u16string> lines) {
  FreeNodeTree(gChangesPage);
  gChangesPage = BuildBandPopup(kBandHeight, kRows);
  gChangesPage->frame.height = kPageHeight;
  SetNodeText(Find(Row::Title), title);
  SetNodeText(Find(Row::Text), text);
  if (lines.empty()) lines.push_back(GetString(StringId::NoChanges));
  FillListBox(*Find(Row::List), std::move(lines));
}

}  // namespace

void OpenSaveReview() {
  const std::vector<std::u16string> lines = BuildChangeList();
  AppendToChangeLog(lines);
  BuildChangesPage(StringId::SaveAndReset, StringId::SaveAndResetQuestion, lines);
  ShowPage(gChangesPage, Find(Row::Ok));
}

void ShowEventLog() {
  BuildChangesPage(StringId::EventLogTitle, StringId::EventLogText, ReadEventLog());
  FreeNodeTree(Find(Row::Ok));
  ShowPage(gChangesPage);
}
