// What an edit box asks of the page that it is on.
#include "gui/ports.h"
#include "pages/popups/message_box_page.h"
#include "platform/protocols/post_services.h"

void ShowInvalidInputRange(WidgetId box) {
  const NodeRef page = gCurrentPageNode;
  const NodeRef focus = GUI_NODE::Of(box);
  ShowMessageBox(kInvalidInputRangeBox, MessageBoxType::kOk);
  ShowPage(page, focus);
}

bool IsCommittingPasswordField(WidgetId box) { return box && box->behaviour.onValue; }
