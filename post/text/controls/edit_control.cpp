#include "post/text/controls/edit_control.h"

#include <algorithm>

#include "engine/forms/question_fields.h"
#include "engine/values/question_value.h"
#include "post/text/popups/msg_box.h"
#include "post/text/popups/popup_edit.h"

EFI_STATUS EditControl::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  const std::u16string value = GetQuestionText(info_);
  // Without a value to light up, the prompt shows the focus.
  DrawText(column_, PromptWidth(), Prompt(),
           focused_ && value.empty() ? SelectedAttribute() : PromptAttribute(look));
  DrawText(ValueColumn(), ValueWidth(),
           height_ < 2 ? Ellipsize(value, ValueWidth(), Remaining(ValueWidth(), 3)) : value,
           ValueAttribute(look, focused_));
  return DrawResult(look);
}

EFI_STATUS EditControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return RefreshOnTimer();
  if (info_.readOnly || MeaningHere(event) != ACTION_SELECT) return EFI_UNSUPPORTED;

  const size_t maximum = GetQuestionMaximum(info_.question);
  const auto text = AskForText(Prompt(), TextEditor(maximum, GetQuestionText(info_), false));
  if (!text) return EFI_SUCCESS;
  if (text->Length() < GetQuestionMinimum(info_.question)) {
    ShowMsgBox(kInvalidInputRangeBox, MessageBoxType::kOk);
    event.Clear();
    return EFI_ABORTED;
  }
  return IsError(Commit(text->Bytes())) ? EFI_ABORTED : EFI_SUCCESS;
}

size_t EditControl::OnMeasure(const FRAME_LAYOUT& frame) {
  return std::max(QuestionControl::OnMeasure(frame),
                  CountRows(GetQuestionText(info_), ValueWidth()));
}
