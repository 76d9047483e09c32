#include "pages/popups/progress_popup.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "gui/core/desktop.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/popups/popup_frame.h"
#include "pages/theme/theme.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/services.h"

namespace {

enum class Row { Title, Text, Percentage, Bar };

constexpr int16_t kBandHeight = 350;

constexpr size_t kComplete = 100;
constexpr size_t kMostDots = 3;

constexpr auto kPercentageStyle = theme::Line(theme::kBodySize, theme::kText, Alignment::Centre);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Title, {}, WidgetKind::Label, {225, 254, 600}, theme::kTitle},
    {Row::Text, {}, WidgetKind::Label, {225, 304, 600}, theme::kSmall},
    {Row::Percentage, {}, WidgetKind::Label, {300, 404, 400, 30}, kPercentageStyle},
    {Row::Bar, {}, WidgetKind::ProgressBar, {300, 450, 400, 30}},
};

NodeRef gProgressPage;
size_t gDots = 0;

// The work is not over until the box is closed, so it never says 100: dots show that it goes on.
std::u16string MakePercentageText(size_t percent) {
  const std::u16string text = GetString(StringId::ProgressPrefix) +
                              FormatText(u"%d", std::min(percent, kComplete - 1)) + u'%';
  if (percent < kComplete) return text;
  gDots = (gDots + 1) % (kMostDots + 1);
  return text + std::u16string(gDots, u'.');
}

void ShowPointer(bool shown) {
  GetDesktop().GetCursor()->GetView()->SetVisible(shown);
  if (auto* pointer = LocateProtocol<PointerProtocol>()) {
    pointer->SetCursorState(pointer, shown ? PointerCursor::DrawnByCaller : PointerCursor::Hidden);
  }
}

void ShowProgress(const char16_t* title, const char16_t* text, size_t percent,
                  std::u16string_view percentage) {
  SetNodeText(FindChildNode(gProgressPage, Row::Title), title ? title : u"");
  SetNodeText(FindChildNode(gProgressPage, Row::Text), text ? text : u"");
  SetNodeText(FindChildNode(gProgressPage, Row::Percentage), percentage);
  SetNodeText(FindChildNode(gProgressPage, Row::Bar), std::min(percent, kComplete));
  ShowPage(gProgressPage);
  GetUiSystem().ClearLeftDown();
  GetUiSystem().RunSinglePass();
}

}  // namespace

void BuildProgressPopup() {
  if (!gProgressPage) gProgressPage = BuildBandPopup(kBandHeight, kRows);
}

EFI_STATUS ShowGuiProgressBox(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                              const char16_t* /*legend*/, size_t percent, void** handle,
                              KEY_HOT* /*keyOut*/) {
  if (!gProgressPage) return EFI_NOT_READY;
  switch (action) {
    case ProgressBoxAction::Open:
      if (handle) *handle = gProgressPage.Get();
      ShowPointer(false);
      ShowProgress(title, text, percent, u"");
      break;
    case ProgressBoxAction::Update:
      if (!handle) return EFI_UNSUPPORTED;
      ShowProgress(title, text, percent, MakePercentageText(percent));
      break;
    case ProgressBoxAction::Close:
      ShowPointer(true);
      DestroyNodeWidgets(*gProgressPage);
      ReturnToFormPage();
      break;
  }
  return EFI_SUCCESS;
}
