#include "pages/model/event_dispatch.h"

#include "gui/controls/list_box.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "platform/uefi/console.h"
#include "post/text/objects/setup_hot_keys.h"

namespace {

// The date or time editor whose panel is open.
WeakRef<CView> gOpenEditor;

// Leaving the box commits it; a hot key must find the value in the cache.
void CommitTypedAnswer() {
  const GUI_NODE* node = GetFocusedNode();
  if (node && node->control && node->kind == WidgetKind::EditBox) {
    GetUiSystem().SetFocus(node->View());
  }
}

void RunHotKey(WIDGET_EVENT& event) {
  const KEY_RECORD key = GetUiSystem().GetLastKey();
  if (!IsSetupHotKey(key)) return;
  event.handled = true;
  if (key.scanCode != SCAN_F12) CommitTypedAnswer();
  DispatchSetupHotKey(key);
}

template <typename Handler, typename... Arguments>
void RunHandler(WIDGET_EVENT& event, const Handler& handler, const Arguments&... arguments) {
  if (!handler) return;
  event.handled = true;
  handler(arguments...);
}

void TrackEvent(const GUI_NODE& node, const WIDGET_EVENT& event) {
  switch (event.code) {
    case EventCode::PanelOpened: gOpenEditor = node.View(); break;
    case EventCode::PanelClosed: gOpenEditor = nullptr; break;
    case EventCode::SubPageFocused:
      if (event.subject) gFormFocusControl = GUI_NODE::Of(event.subject);
      break;
    default: break;
  }
}

}  // namespace

void DispatchGuiEvent(WidgetId id, WIDGET_EVENT& event) {
  const Ref<GUI_NODE> node = GUI_NODE::Of(id);
  if (!node) return;
  if (event.code == EventCode::Tick && !IsOnCurrentPage(*node)) return;
  if (event.code == EventCode::Key && GetUiSystem().GetLastKey().scanCode == SCAN_F12) {
    return RunHotKey(event);
  }
  TrackEvent(*node, event);

  // A copy, since a handler may give the node another behaviour.
  const NODE_BEHAVIOUR behaviour = node->behaviour;
  if (behaviour.onEvent) behaviour.onEvent(*node, event);
  if (event.handled) return;
  switch (event.code) {
    case EventCode::Activate:
      RunHandler(event, behaviour.onValue, event.value);
      return RunHandler(event, behaviour.onActivate);
    case EventCode::Abort: return RunHandler(event, behaviour.onAbort);
    case EventCode::Tick: return RunHandler(event, behaviour.onTick);
    case EventCode::Key:
      if (!gPopupActive) RunHotKey(event);
      return;
    default: return;
  }
}

bool HasHandler(const GUI_NODE& node) {
  const NODE_BEHAVIOUR& behaviour = node.behaviour;
  return behaviour.onActivate || behaviour.onValue || behaviour.onAbort || behaviour.onTick ||
         behaviour.onEvent || node.kind == WidgetKind::SetupPage;
}

bool IsDateTimePanelClosed() { return !gOpenEditor; }
