#include "pages/brisk/faq_popup.h"

#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/theme/theme.h"

namespace {

enum class Row { Root, Backdrop, Card, Picture, Text };

constexpr auto kBackdropStyle = theme::Fill(0xF0FFFFFF);
constexpr auto kPictureStyle = theme::Picture(SkinImage::FaqPicture);
constexpr auto kTextStyle = theme::Paragraph(12, kColorBlack);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Root, {}, WidgetKind::Popup, {700, 609, 300, 100}},
    {Row::Backdrop, Row::Root, WidgetKind::Picture, {0, 0, 300, 100}, kBackdropStyle},
    {Row::Card, Row::Root, WidgetKind::Page, {0, 0, 300, 100}},
    {Row::Picture, Row::Card, WidgetKind::Picture, {10, 10, 81, 81}, kPictureStyle},
    {Row::Text, Row::Card, WidgetKind::Label, {101, 10, 190}, kTextStyle, StringId::FaqHint},
};

NodeRef gFaqPopupRoot;

void ShowFaqPopup() {
  if (!gFaqPopupRoot) gFaqPopupRoot = BuildPage(kRows);
  CreateNodeWidgets(*gFaqPopupRoot);
  UpdateNode(gFaqPopupRoot);
  gFaqPopupRoot->View()->BringToFront();
}

}  // namespace

void OnFaqButtonEvent(GUI_NODE& button, WIDGET_EVENT& event) {
  if (event.code == EventCode::Activate) gFormFocusControl = &button;
  if (event.code == EventCode::Activate || event.code == EventCode::PointerEntered) ShowFaqPopup();
  if (event.code == EventCode::PointerLeft) FreeNodeTree(gFaqPopupRoot);
}
