#include "post/text/controls/statement_controls.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_run.h"
#include "engine/values/defaults.h"
#include "post/text/controls/submenu_special_action.h"
#include "post/text/pages/application.h"
#include "post/text/screen/text_drawing.h"

namespace {

// A submenu's marker and a blank stand left of the control.
constexpr size_t kMarkerWidth = 2;

}  // namespace

EFI_STATUS LabelControl::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  const std::u16string prompt = Prompt();
  DrawText(column_, width_, prompt.empty() ? u" " : prompt, ValueAttribute(look, focused_));
  return DrawResult(look);
}

EFI_STATUS LabelControl::OnAction(ACTION_DATA& event) {
  if (!event.Key() || event.Meaning() != ACTION_SELECT) return EFI_UNSUPPORTED;
  Request({CONTROL_CALLBACK_DATA::Kind::Choose});
  return EFI_SUCCESS;
}

size_t LabelControl::OnMeasure(const FRAME_LAYOUT& frame) {
  return CountRows(Prompt(), GetControlWidth(frame));
}

EFI_STATUS ResetButtonControl::OnAction(ACTION_DATA& event) {
  if (event.Meaning() != ACTION_SELECT || !info_.question.Is(IfrOp::ResetButton)) {
    return EFI_UNSUPPORTED;
  }
  return ResetPageToDefaultId(info_, GetResetButtonDefaultId(info_.question));
}

EFI_STATUS ActionControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) {
    if (!CountDownRefresh()) return EFI_UNSUPPORTED;
    const bool periodic = info_.interactive && GetSuppressIfValue(info_) == kPeriodicActionValue;
    return periodic ? CallActionCallback(info_) : EFI_SUCCESS;
  }
  if (MeaningHere(event) != ACTION_SELECT) return EFI_UNSUPPORTED;
  if (info_.resetRequired) gResetRequired = true;
  RouteActionConfig(info_);
  SaveOldQuestionValue(&info_);
  NotifyDriver();
  return EFI_SUCCESS;
}

EFI_STATUS SubmenuControl::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  const auto prompt = FindHiiString(info_.hiiHandle, info_.promptId);
  if (!prompt) return EFI_OUT_OF_RESOURCES;

  const uint8_t attribute = focused_ ? colors_.focusedPromptForeground | colors_.selectedBackground
                                     : PromptAttribute(look);
  DrawString(column_ - kMarkerWidth, row_, std::u16string{Glyph::kRight, u' '}, attribute);
  DrawText(column_, width_,
           height_ < 2 ? Ellipsize(*prompt, width_, Remaining(width_, 2 * kMarkerWidth)) : *prompt,
           attribute);
  return DrawResult(look);
}

EFI_STATUS SubmenuControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return HandledIf(CountDownRefresh());
  if (!focused_ || MeaningHere(event) != ACTION_SELECT) return EFI_UNSUPPORTED;
  Enter();
  return EFI_SUCCESS;
}

void SubmenuControl::Enter() {
  SaveOldQuestionValue(nullptr);
  Request({CONTROL_CALLBACK_DATA::Kind::GoToPage, info_.destinationPageId});
  if (const EFI_STATUS status = NotifyDriver(); IsError(status) && status != EFI_UNSUPPORTED) {
    Request({CONTROL_CALLBACK_DATA::Kind::GoToPage, info_.pageId});
    return;
  }
  Control* const submenu = info_.interactive ? FindPageControl(info_) : this;
  if (submenu == nullptr) return;
  const auto leaveSetup = RunSubmenuSpecialAction(submenu->Info());
  if (leaveSetup && gApplication != nullptr) gApplication->exitResult = *leaveSetup;
}

TextControl::TextControl() : QuestionControl(gControlMethods<TextControl>) {
  SetAttributes(EFI_DARKGRAY, colors_.textBackground);
}

EFI_STATUS TextControl::OnDraw() {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  const auto first = FindHiiString(info_.hiiHandle, GetTextPrompt(info_.question));
  const EFI_STRING_ID secondId = GetTextValue(info_.question);
  const auto second = secondId == 0 ? std::u16string() : FindHiiString(info_.hiiHandle, secondId);
  if (!first || !second) return EFI_OUT_OF_RESOURCES;

  DrawText(column_, PromptWidth(), *first, Attribute());
  DrawText(ValueColumn(), SecondTextWidth(), *second, Attribute());
  return DrawResult(look);
}

EFI_STATUS TextControl::OnAction(ACTION_DATA& event) {
  return HandledIf(event.Timer() && CountDownRefresh());
}

size_t TextControl::OnMeasure(const FRAME_LAYOUT&) {
  return std::max(CountRows(Text(GetTextPrompt(info_.question)), PromptWidth()),
                  CountRows(Text(GetTextValue(info_.question)), SecondTextWidth()));
}

size_t TextControl::SecondTextWidth() const { return Remaining(ValueWidth() + column_, 2); }
