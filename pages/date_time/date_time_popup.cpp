#include "pages/date_time/date_time_popup.h"

#include <algorithm>

#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/theme/theme.h"
#include "platform/uefi/services.h"
#include "post/text/controls/calendar.h"

namespace {

// The edit box takes a wider range of years than the clock does.
constexpr NUMBER_RANGE kTypedYears = {1970, 2999, 1};
constexpr uint16_t kFirstClockYear = 1998;
constexpr uint16_t kLastClockYear = 2097;

NodeRef gDateTimePopupRoot;
EFI_TIME gDateTimePopupTime;
bool gDateTimePopupLive = false;

void OnDateTimePopupTick() {
  if (!gDateTimePopupLive) return;
  gRT->GetTime(&gDateTimePopupTime, nullptr);
  UpdateNode(gDateTimePopupRoot);
}

void OnDateTimeFieldEvent(GUI_NODE& /*field*/, WIDGET_EVENT& event) {
  if (event.code == EventCode::EditBegins) gDateTimePopupLive = false;
}

void OnDateTimeSave() {
  if (gDateTimePopupLive) gRT->GetTime(&gDateTimePopupTime, nullptr);
  gRT->SetTime(&gDateTimePopupTime);
  ReturnToFormPage();
}

template <auto field>
void StoreField(const WidgetValue& value) {
  EFI_TIME& time = gDateTimePopupTime;
  if (time.*field != value.Number()) gDateTimePopupLive = false;
  time.*field = value.Number();
  if constexpr (sizeof(time.*field) == sizeof(time.Year))
    time.Year = std::clamp(time.Year, kFirstClockYear, kLastClockYear);
  time.Day = std::min<unsigned>(time.Day, GetDaysInMonth(time));
  UpdateNode(gDateTimePopupRoot);
}

template <uint64_t first, uint64_t last>
ValueData Range() {
  return NUMBER_RANGE{first, last, 1};
}

// The edit box reports only numbers within the range.
template <auto field>
constexpr ROW_BEHAVIOUR Field(ValueData (*range)()) {
  return {.onValue = StoreField<field>,
          .onAbort = ReturnToFormPage,
          .onEvent = OnDateTimeFieldEvent,
          .value = [] { return WidgetValue(gDateTimePopupTime.*field); },
          .data = range,
          .textStyle = TextStyle::Signed16,
          .valueStyle = ValueStyle::Field};
}

ValueData GetYearRange() { return kTypedYears; }
ValueData GetDayRange() { return NUMBER_RANGE{1, GetDaysInMonth(gDateTimePopupTime), 1}; }

constexpr ROW_BEHAVIOUR kSlash = {.value = [] { return WidgetValue(u"/"); }};
constexpr ROW_BEHAVIOUR kColon = {.value = [] { return WidgetValue(u":"); }};

enum class Row {
  Root,
  Backdrop,
  Band,
  Title,
  Help,
  Date,
  Time,
  Caption,
  Field,
  Mark,
  Buttons,
  Button
};

constexpr auto kHelpStyle = theme::Paragraph(14, kColorWhite);
constexpr auto kCaptionStyle = theme::Paragraph(10, kColorWhite);
constexpr auto kMarkStyle = theme::Paragraph(24, kColorWhite);

constexpr int16_t kColumns[] = {370, 462, 554};

constexpr GUI_PAGE_ROW CaptionRow(Row parent, size_t column, StringId text) {
  return {Row::Caption, parent, WidgetKind::Label, {kColumns[column], 17, 70}, kCaptionStyle, text};
}

constexpr GUI_PAGE_ROW FieldRow(Row parent, size_t column, ROW_BEHAVIOUR behaviour) {
  return {
      Row::Field, parent,   WidgetKind::EditBox, {kColumns[column], 34, 70, 46}, theme::kEditBox,
      {},         behaviour};
}

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root,
     {},
     WidgetKind::Popup,
     {0, 0, 1024, 786},
     {},
     {},
     {.onAbort = ReturnToFormPage, .onTick = OnDateTimePopupTick}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Band, Row::Root, WidgetKind::Picture, {0, 216, 1024, 351}, theme::kBand},
    {Row::Title,
     Row::Root,
     WidgetKind::Label,
     {254, 224, 512},
     theme::kTitle,
     StringId::DateTimeTitle},
    {Row::Help, Row::Root, WidgetKind::Label, {254, 251, 512}, kHelpStyle, StringId::DateTimeHelp},

    {Row::Date, Row::Root, WidgetKind::Page, {0, 306, 1024, 80}},
    CaptionRow(Row::Date, 0, StringId::Month),
    FieldRow(Row::Date, 0, Field<&EFI_TIME::Month>(Range<1, 12>)),
    {Row::Mark, Row::Date, WidgetKind::Label, {440, 43, 22}, kMarkStyle, {}, kSlash},
    CaptionRow(Row::Date, 1, StringId::DayOfMonth),
    FieldRow(Row::Date, 1, Field<&EFI_TIME::Day>(GetDayRange)),
    {Row::Mark, Row::Date, WidgetKind::Label, {532, 43, 22}, kMarkStyle, {}, kSlash},
    CaptionRow(Row::Date, 2, StringId::Year),
    FieldRow(Row::Date, 2, Field<&EFI_TIME::Year>(GetYearRange)),

    {Row::Time, Row::Root, WidgetKind::Page, {0, 386, 1024, 80}},
    CaptionRow(Row::Time, 0, StringId::Hour),
    FieldRow(Row::Time, 0, Field<&EFI_TIME::Hour>(Range<0, 23>)),
    {Row::Mark, Row::Time, WidgetKind::Label, {440, 40, 22}, kMarkStyle, {}, kColon},
    CaptionRow(Row::Time, 1, StringId::Minute),
    FieldRow(Row::Time, 1, Field<&EFI_TIME::Minute>(Range<0, 59>)),
    {Row::Mark, Row::Time, WidgetKind::Label, {532, 40, 22}, kMarkStyle, {}, kColon},
    CaptionRow(Row::Time, 2, StringId::Second),
    FieldRow(Row::Time, 2, Field<&EFI_TIME::Second>(Range<0, 59>)),

    {Row::Buttons, Row::Root, WidgetKind::Page, {0, 512, 1024, 80}},
    {Row::Button,
     Row::Buttons,
     WidgetKind::PushButton,
     {493, 10, 130, 35},
     theme::kButton,
     StringId::Save,
     {.onActivate = OnDateTimeSave}},
    {Row::Button,
     Row::Buttons,
     WidgetKind::PushButton,
     {633, 10, 130, 35},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = ReturnToFormPage}},
};

constexpr GUI_LAYOUT_ATTRIBUTE kLayout[] = {
    {Row::Date, Attribute::Navigation, PageNavigation::RowPassBoth},
    {Row::Time, Attribute::Navigation, PageNavigation::RowPassBoth},
    {Row::Mark, Attribute::TextAlignX, Alignment::Centre},
    {Row::Field, Attribute::MarginX, 5},
    {Row::Field, Attribute::MarginY, 10},
    {Row::Field, Attribute::TextSize, 18},
    {Row::Field, Attribute::TextX, 5},
    {Row::Field, Attribute::AutoCommit, true},
    {Row::Field, Attribute::DrawBorder, true},
    {Row::Field, Attribute::FocusTextColour, theme::kCyan},
};

}  // namespace

void OpenDateTimePopup() {
  gDateTimePopupLive = true;
  gRT->GetTime(&gDateTimePopupTime, nullptr);
  FreeNodeTree(gDateTimePopupRoot);
  gDateTimePopupRoot = BuildPage(kRows, kLayout);
  ShowPage(gDateTimePopupRoot);
}
