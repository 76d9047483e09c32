#include "pages/popups/text_entry_popup.h"

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/popups/popup_frame.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Title, Prompt, Field, Ok, Cancel };

constexpr int16_t kBandHeight = 400;

void OnTextEntryOk() {
  FindChildNode(gCurrentPageNode, Row::Field)->View()->OnKey(ACTION_SELECT);
  LeavePopup();
}

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Title,
     {},
     WidgetKind::Label,
     {222, 239, 600, 36},
     theme::kHeading,
     StringId::TextEntryTitle},
    {Row::Prompt, {}, WidgetKind::Label, {222, 275, 600}, theme::kSmall, StringId::TextEntryPrompt},
    {Row::Field,
     {},
     WidgetKind::EditBox,
     {222, 475, 522, 30},
     theme::kEditBox,
     {},
     {.onActivate = LeavePopup, .onAbort = LeavePopup}},
    {Row::Ok,
     {},
     WidgetKind::PushButton,
     {470, 526, 130, 35},
     theme::kButton,
     StringId::Ok,
     {.onActivate = OnTextEntryOk}},
    {Row::Cancel,
     {},
     WidgetKind::PushButton,
     {610, 526, 130, 35},
     theme::kButton,
     StringId::Cancel,
     {.onActivate = LeavePopup}},
};

}  // namespace

void ShowGuiTextEntryBox(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID promptId,
                         std::span<char16_t> buffer) {
  if (buffer.empty()) return;
  const NodeRef page = BuildBandPopup(kBandHeight, kRows);
  if (handle) {
    SetNodeText(FindChildNode(page, Row::Title), GetHiiStringById(handle, titleId));
    SetNodeText(FindChildNode(page, Row::Prompt), GetHiiStringById(handle, promptId));
  }
  GUI_NODE& field = *FindChildNode(page, Row::Field);
  const auto room = static_cast<uint16_t>(std::min<size_t>(buffer.size() - 1, UINT16_MAX));
  field.text = u"";
  field.behaviour.data = [room] { return LENGTH_RANGE{0, room}; };
  field.behaviour.onValue = [buffer](const WidgetValue& text) { CopyToField(buffer, text.Text()); };
  RunModalPopup(page, &field);
  FreeNodeTree(page);
}
