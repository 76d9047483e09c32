#include "post/text/controls/question_control.h"

#include <algorithm>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "engine/values/question_value.h"
#include "post/text/pages/application.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

QuestionControl::QuestionControl(const ControlMethods& methods) : Control(methods) {
  SetAttributes(colors_.normalForeground, colors_.normalBackground);
}

EFI_STATUS QuestionControl::RefreshOnTimer() {
  const Page* page = GetCurrentTextPage();
  if (editing_ || (page != nullptr && page->IsFrameEditing()) || !CountDownRefresh()) {
    return EFI_UNSUPPORTED;
  }
  return RefreshControlValue(info_);
}

EFI_STATUS QuestionControl::OnFocus(bool focused) {
  if (focused && EvaluateLook() != Look::Normal) return EFI_UNSUPPORTED;
  focused_ = focused;
  return EFI_SUCCESS;
}

size_t QuestionControl::OnMeasure(const FRAME_LAYOUT& frame) {
  return CountRows(Prompt(), valueOffset_ - frame.left - gPromptMargin);
}

size_t QuestionControl::CountRows(std::u16string_view text, size_t width) {
  return std::max<size_t>(WrapText(text, width).size(), 1);
}

size_t QuestionControl::PromptWidth() const { return Remaining(valueOffset_, column_); }

size_t QuestionControl::ValueWidth() const { return Remaining(width_, valueOffset_); }

uint8_t QuestionControl::SelectedAttribute() const {
  return colors_.selectedForeground | colors_.selectedBackground;
}

uint8_t QuestionControl::PromptAttribute(Look look) const {
  if (look == Look::Greyed) return EFI_DARKGRAY | background_;
  return (focused_ ? colors_.focusedPromptForeground : colors_.promptForeground) | background_;
}

uint8_t QuestionControl::ValueAttribute(Look look, bool selected) const {
  if (selected) return SelectedAttribute();
  return (look == Look::Greyed ? EFI_DARKGRAY : colors_.normalForeground) | background_;
}

void QuestionControl::DrawText(size_t column, size_t width, std::u16string_view text,
                               uint8_t attribute) const {
  if (height_ < 2) {
    DrawString(column, row_, CutToWidth(text, width), attribute);
  } else {
    DrawWrappedText(column, row_, width, height_, text, attribute);
  }
  MarkLinesDirty(row_, row_ + Remaining(height_, 1));
}

void QuestionControl::DrawPrompt(Look look) const {
  DrawText(column_, PromptWidth(), Prompt(), PromptAttribute(look));
}

CONTROL_ACTION QuestionControl::MeaningHere(const ACTION_DATA& event) const {
  return event.Pointer() && !Contains(*event.Pointer()) ? ACTION_NONE : event.Meaning();
}

void QuestionControl::RequestStore(ByteView value, CONTROL_CALLBACK_DATA::Kind kind) {
  Request({kind, info_.variableIndex, GetQuestionOffset(info_), value});
}

EFI_STATUS QuestionControl::NotifyDriver() {
  return info_.interactive ? CallQuestionCallback(info_, CallbackRequest::Changing) : EFI_SUCCESS;
}

EFI_STATUS QuestionControl::Commit(ByteView value) {
  SaveOldQuestionValue(&info_);
  RequestStore(value);
  return NotifyDriver();
}
