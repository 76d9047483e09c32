#include "pages/popups/popup_frame.h"

#include "gui/controls/list_box.h"
#include "pages/model/page_display.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Root, Dimmer, Band };

constexpr GUI_PAGE_ROW kFrameRows[] = {
    {Row::Root, {}, WidgetKind::Popup, kFullScreen, {}, {}, {.onAbort = LeavePopup}},
    {Row::Dimmer, Row::Root, WidgetKind::Picture, kFullScreen, theme::kDimmer},
    {Row::Band, Row::Root, WidgetKind::Picture, {0, 229, 1024}, theme::kBand},
};

}  // namespace

GUI_NODE* BuildBandPopup(int16_t bandHeight, RowTable rows) {
  GUI_NODE* page = BuildPage(kFrameRows);
  FindChildNode(page, Row::Band)->frame.height = bandHeight;
  AppendRows(*page, rows);
  return page;
}

void RunModalPopup(GUI_NODE* page, GUI_NODE* focus) {
  gPopupActive = true;
  ShowPage(page, focus);
  GetUiSystem().ClearLeftDown();
  GetUiSystem().RunModalLoop();
  gPopupActive = false;
  if (gFormPageNode) {
    ReturnToFormPage();
  } else {
    ShowLoadingPage();
  }
}

void FillListBox(GUI_NODE& list, std::vector<std::u16string> entries, size_t current) {
  list.behaviour.data = [entries = std::move(entries)] { return OPTION_LIST{entries}; };
  list.behaviour.value = [current] { return current; };
}
