#include "pages/model/page_display.h"

#include "gui/animation/timer_manager.h"
#include "gui/controls/list_box.h"
#include "gui/view/dirty_region_manager.h"
#include "gui/widgets/pointer_tip.h"
#include "pages/blt_window/redirected_drawing.h"
#include "pages/model/node_widgets.h"
#include "pages/model/run_state.h"

NodeRef gCurrentPageNode;
NodeRef gFormPageNode;
NodeRef gFormFocusControl;

namespace {

constexpr int32_t kPageTimerTicks = 10;

enum class Row { Loading };
constexpr GUI_ATTRIBUTE kBlack[] = {{Attribute::Background, kColorBlack}};
constexpr GUI_PAGE_ROW kLoadingRows[] = {
    {Row::Loading, {}, WidgetKind::Page, {0, 0, 1024, 786}, kBlack},
};

NodeRef gLoadingPageNode;

// One timer serves whichever page is shown.
struct PAGE_TIMER {
  TimerHandle slot = GetTimerManager().AddViewTimer(nullptr, kPageTimerTicks);
};

void PointTimerAt(CView* view) {
  const TimerHandle slot = RunState<PAGE_TIMER>().slot;
  if (slot != kNoTimer) GetTimerManager().SetTimerView(slot, view);
}

}  // namespace

void ShowPage(GUI_NODE* page, GUI_NODE* focus) {
  if (!page) return;
  const Ref<GUI_NODE> keepAlive = page;
  const NodeRef wantedFocus = focus;
  HidePointerTip();
  const bool changed = !page->View() || page != gCurrentPageNode;
  if (changed) {
    GetUiSystem().CancelPointerCapture();
    GetUiSystem().ClearFocusLists();
  }
  gCurrentPageNode = page;
  CreateNodeWidgets(*page);
  gPageFocusReset = changed;
  RefreshNode(page);
  gPageFocusReset = false;

  CView* view = page->View();
  if (!view) return;
  view->BringToFront();
  PointTimerAt(view);
  GetDirtyRegionManager().SetPageView(view);
  if (changed) view->Invalidate();
  FocusNode(wantedFocus);
  GetFocusList().EnsureFocus();
  KeepBltWindowAbovePage(page->overlay);
}

bool IsOnCurrentPage(GUI_NODE& node) { return &GetRootNode(node) == gCurrentPageNode; }

void ReturnToFormPage() { ShowPage(gFormPageNode, gFormFocusControl); }

void LeavePopup() {
  if (gPopupActive) {
    GetUiSystem().SetModalExit();
  } else {
    ReturnToFormPage();
  }
}

void ShowLoadingPage() {
  if (!gLoadingPageNode) gLoadingPageNode = BuildPage(kLoadingRows);
  ShowPage(gLoadingPageNode);
}
