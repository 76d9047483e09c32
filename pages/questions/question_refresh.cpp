#include "pages/questions/question_refresh.h"

#include <algorithm>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/package_changes.h"
#include "engine/values/question_value.h"
#include "gui/containers/page_container.h"
#include "pages/model/event_dispatch.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/questions/form_navigation.h"
#include "pages/questions/question_rows.h"
#include "pages/startup/screen_handover.h"

namespace {

// Only what differs is given to a widget again, so that an entry being typed is left alone.
void MarkIfChanged(GUI_NODE& part) {
  const CContainer* widget = part.Widget();
  if (!widget || !part.behaviour.value || part.code == ControlCode::DramReading) return;
  if (part.kind == WidgetKind::ComboBox) {
    // Its options have conditions and texts of their own.
    part.RaiseRefresh(RefreshLevel::Rebuild);
  } else if (part.behaviour.value() != widget->GetValue()) {
    part.RaiseRefresh(RefreshLevel::Text);
  }
}

void RefreshQuestionRow(GUI_NODE& row) {
  if (row.code != ControlCode::QuestionRow || !row.control) return;
  const bool stateChanged = row.behaviour.state() != row.state;
  if (stateChanged) row.RaiseRefresh(RefreshLevel::State);
  ForEachChildNode(row, [stateChanged](GUI_NODE& part) {
    if (stateChanged) part.RaiseRefresh(RefreshLevel::State);
    MarkIfChanged(part);
  });
}

// Such an action keeps the row above it up to date.
void FirePeriodicAction(GUI_NODE& row) {
  const CONTROL_INFO& control = *row.control;
  if (GetSuppressIfValue(control) != kPeriodicActionValue) return;
  if (control.interactive) CallActionCallback(control);
  if (!row.parent) return;
  const auto& rows = row.parent->children;
  const auto self = std::ranges::find(rows, &row, &Ref<GUI_NODE>::Get);
  if (self != rows.begin()) MarkNodeRefresh(*(self - 1));
}

bool PollQuestion(const CONTROL_INFO& control) {
  if (!gPageTransitionIdle || (gCurrentFormId == kMonitorFormId && IsPointerBusy())) return false;
  if (control.interactive && control.type != ControlType::String) {
    SaveOldQuestionValue(nullptr);
    CallQuestionCallback(control, CallbackRequest::Changing);
  }
  return true;
}

// Returns whether the value was read.
bool ReadQuestionAgain(GUI_NODE& row) {
  switch (row.control->type) {
    case ControlType::OneOf:
    case ControlType::Checkbox:
    case ControlType::String: return PollQuestion(*row.control);
    case ControlType::Action: FirePeriodicAction(row); return true;
    default: return !IsError(RefreshControlValue(*row.control));
  }
}

void TickRow(GUI_NODE& row) {
  ForEachChildNode(row, [&row](GUI_NODE& part) {
    if (part.refreshCountdown == 0 || --part.refreshCountdown != 0) return;
    part.refreshCountdown = part.refreshInterval;
    if (part.code != ControlCode::DramReading) {
      if (ReadQuestionAgain(row)) RefreshQuestionRow(row);
    } else if (gPageTransitionIdle && !IsPointerBusy() && part.View() &&
               part.View()->IntersectsScreen()) {
      part.RaiseRefresh(RefreshLevel::Text);
    }
  });
}

}  // namespace

void RefreshPageQuestions(GUI_NODE* node) {
  if (!node) return;
  if (node->code == ControlCode::QuestionRow) return RefreshQuestionRow(*node);
  ForEachChildNode(*node, [](GUI_NODE& child) {
    if (!child.dormant) RefreshPageQuestions(&child);
  });
}

void RefreshAfterValueChange() {
  RefreshPageQuestions(gFormPageNode);
  RefreshNode(gFormPageNode);
}

void TickQuestionRefresh() {
  // The form that was shown has been withdrawn, and has not come back.
  if (!gCurrentTabPage) return PurgeRemovedPages();
  GUI_NODE* list = FindQuestionList(gCurrentTabPage);
  if (!list || !IsDateTimePanelClosed()) return;
  ForEachChildNode(*list, TickRow);
  RefreshNode(gCurrentTabPage);
}
