#include "pages/popups/message_box_page.h"

#include "engine/base/hii_strings.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/popups/popup_frame.h"
#include "pages/questions/question_refresh.h"
#include "pages/theme/theme.h"
#include "platform/protocols/post_services.h"

NodeRef gMessageBoxPage;

namespace {

enum class Row { Title, Text, Ok, Cancel };

constexpr int16_t kBandHeight = 350;

constexpr int16_t kOkX = 520;
constexpr int16_t kLoneOkX = 480;

MESSAGE_BOX_ACTION gAction;
uint8_t gMessageBoxResult = kAnswerCancel;

void OnMessageBoxOk() { gAction.onOk(); }
void OnMessageBoxCancel() { gAction.onCancel(); }

// The thirteen lines of the general help fit above the buttons at this size.
constexpr auto kTextStyle = theme::Paragraph(15, theme::kText);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Title, {}, WidgetKind::Label, {225, 239, 600, 36}, theme::kHeading},
    {Row::Text, {}, WidgetKind::Label, {225, 279, 600}, kTextStyle},
    {Row::Ok,
     {},
     WidgetKind::PushButton,
     {kOkX, 534, 130, 35},
     theme::kButton,
     {},
     {.onActivate = OnMessageBoxOk}},
    {Row::Cancel,
     {},
     WidgetKind::PushButton,
     {660, 534, 130, 35},
     theme::kButton,
     {},
     {.onActivate = OnMessageBoxCancel}},
};

GUI_NODE* Find(Row row) { return FindChildNode(gMessageBoxPage, row); }

std::u16string GetRecordString(const MESSAGE_BOX_RECORD& record, EFI_STRING_ID id) {
  return GetHiiStringById(record.hiiHandle ? record.hiiHandle : kOwnStrings, id);
}

void FillMessageBox(std::u16string_view title, std::u16string_view text, uint8_t buttons,
                    MESSAGE_BOX_ACTION action) {
  BuildMessageBoxPage();
  gAction = action;
  const bool yesNo = buttons == MessageBoxType::kYesNo;
  const bool okOnly = buttons == MessageBoxType::kOk;
  SetNodeText(Find(Row::Title), title);
  SetNodeText(Find(Row::Text), text);
  SetNodeAttribute(*Find(Row::Ok), Attribute::X, okOnly ? kLoneOkX : kOkX);
  SetNodeText(Find(Row::Ok), yesNo ? StringId::Yes : StringId::Ok);
  SetNodeText(Find(Row::Cancel), yesNo ? StringId::No : StringId::Cancel);
  SetNodeState(Find(Row::Cancel), okOnly ? WidgetState::Hidden : WidgetState::Normal);
}

template <uint8_t kAnswer>
void Answer() {
  gMessageBoxResult = kAnswer;
  GetUiSystem().SetModalExit();
}

uint8_t AskModally(std::u16string_view title, std::u16string_view text, uint8_t type) {
  gMessageBoxResult = kAnswerCancel;
  FillMessageBox(title, text, type & MessageBoxType::kButtonMask,
                 {Answer<kAnswerOk>, Answer<kAnswerCancel>});
  RunModalPopup(gMessageBoxPage, Find(Row::Ok));
  const uint8_t answer = gMessageBoxResult;
  if (answer == kAnswerOk) RefreshAfterValueChange();
  return answer;
}

}  // namespace

void BuildMessageBoxPage() {
  if (gMessageBoxPage) return;
  gMessageBoxPage = BuildBandPopup(kBandHeight, kRows);
  gMessageBoxPage->overlay = true;
}

void OpenMessageBox(const MESSAGE_BOX_RECORD& record, MESSAGE_BOX_ACTION action) {
  FillMessageBox(GetRecordString(record, record.titleId), GetRecordString(record, record.textId),
                 MessageBoxType::kOkCancel, action);
  ShowPage(gMessageBoxPage, Find(Row::Ok));
}

void OpenMessageBox(StringId title, StringId text, MESSAGE_BOX_ACTION action) {
  OpenMessageBox({static_cast<EFI_STRING_ID>(title), static_cast<EFI_STRING_ID>(text)}, action);
}

uint8_t ShowMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t type) {
  return AskModally(GetRecordString(record, record.titleId), GetRecordString(record, record.textId),
                    type);
}

uint8_t ShowMessageById(StringId title, StringId text, uint8_t type) {
  return AskModally(GetString(title), GetString(text), type);
}

uint8_t ShowMessageText(StringId title, std::u16string_view text, uint8_t type) {
  return AskModally(GetString(title), text, type);
}

EFI_STATUS ShowGuiMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                             uint8_t* result) {
  const uint8_t answer = AskModally(title ? title : u"", text ? text : u"", type);
  if (result) *result = answer;
  return EFI_SUCCESS;
}
