#include "post/text/objects/control.h"

#include "engine/base/hii_strings.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/question_fields.h"

Control::Control(const ControlMethods& methods) : Object(methods), colors_(RunColorSchemeHook()) {}

void Control::SetPosition(size_t column, size_t row) {
  column_ = column;
  row_ = row;
}

void Control::SetDimensions(size_t width, size_t height) {
  width_ = width;
  height_ = height;
}

void Control::SetAttributes(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
}

Control::Look Control::EvaluateLook() const {
  if (!info_.question) return Look::Normal;
  switch (EvaluateControlCondition(info_)) {
    case ConditionResult::None: return Look::Normal;
    case ConditionResult::GrayedOut: return Look::Greyed;
    default: return Look::Hidden;
  }
}

bool Control::Contains(const MOUSE_EVENT_RECORD& pointer) const {
  return pointer.row >= row_ && pointer.row < row_ + height_ && pointer.column >= column_ &&
         pointer.column < column_ + width_;
}

EFI_STATUS Control::OnInitialize(const CONTROL_INFO& info) {
  const bool needsOpcode = info.type != ControlType::Label && info.type != ControlType::Menu;
  if (!info.usable || (needsOpcode && !info.question)) return EFI_UNSUPPORTED;
  info_ = info;
  if (info_.helpId == 0) info_.helpId = GetQuestionHelp(info_.question);
  refreshCountdown_ = info_.refreshPeriod;
  return EFI_SUCCESS;
}

std::u16string Control::Text(uint16_t id) const { return GetHiiStringById(info_.hiiHandle, id); }

bool Control::CountDownRefresh() {
  if (refreshCountdown_ == 0 || --refreshCountdown_ != 0) return false;
  refreshCountdown_ = info_.refreshPeriod;
  return true;
}
