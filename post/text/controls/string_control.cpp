#include "post/text/controls/string_control.h"

#include <algorithm>

#include "engine/forms/question_fields.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kCharactersPerByte = 3;
constexpr size_t kShortestField = 4;

}  // namespace

EFI_STATUS StringControl::OnInitialize(const CONTROL_INFO& info) {
  const size_t length =
      std::max(kCharactersPerByte * GetQuestionWidth(info.question), kShortestField);
  text_ = EditText(length);
  backup_ = EditText(length);
  return Control::OnInitialize(info);
}

EFI_STATUS StringControl::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  DrawPrompt(look);

  uint8_t attribute = ValueAttribute(look, false);
  if (focused_) {
    attribute =
        (editing_ ? colors_.editForeground : colors_.selectedForeground) | colors_.editBackground;
  }
  const size_t width = std::min(text_.MaxLength(), Remaining(ValueWidth(), 2));
  // Of a text longer than the field, the end is shown, where the typing goes on.
  const auto shown = text_.View().substr(Remaining(text_.Length(), width));
  DrawRepeated(ValueColumn(), row_, width, u' ', attribute);
  DrawString(ValueColumn(), row_, shown, attribute);
  if (editing_) FlushScreen();
  return DrawResult(look);
}

EFI_STATUS StringControl::OnFocus(bool focused) {
  if (!focused) editing_ = false;
  return QuestionControl::OnFocus(focused);
}

EFI_STATUS StringControl::TypeCharacter(char16_t character) {
  if (!editing_) {
    BeginEdit();
    text_.Clear();
  }
  return text_.Append(character) ? Draw() : EFI_UNSUPPORTED;
}

EFI_STATUS StringControl::EraseCharacter() {
  if (text_.IsEmpty()) return EFI_UNSUPPORTED;
  if (!editing_) BeginEdit();
  text_.RemoveLast();
  return Draw();
}

EFI_STATUS StringControl::AbandonEdit() {
  if (!editing_) return EFI_UNSUPPORTED;
  text_.Assign(backup_.View());
  editing_ = false;
  return Draw();
}

void StringControl::BeginEdit() {
  backup_.Assign(text_.View());
  editing_ = true;
}
