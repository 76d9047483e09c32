#include "post/text/controls/numeric_control.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "engine/values/question_value.h"
#include "post/text/popups/msg_box.h"

namespace {

// The formatter prints decimal numbers as signed.
std::u16string FormatUnsigned(uint64_t value) {
  return value < 10 ? FormatText(u"%ld", value) : FormatText(u"%ld%ld", value / 10, value % 10);
}

}  // namespace

EFI_STATUS NumericControl::OnInitialize(const CONTROL_INFO& info) {
  if (const EFI_STATUS status = StringControl::OnInitialize(info); IsError(status)) return status;
  display_ = GetNumericDisplay(info.question);
  valueWidth_ = std::clamp<size_t>(GetQuestionWidth(info.question), 1, sizeof(uint64_t));
  minimum_ = FromStored(GetQuestionMinimum(info.question));
  maximum_ = FromStored(GetQuestionMaximum(info.question));
  FormatNumericText(ReadValue());
  return EFI_SUCCESS;
}

EFI_STATUS NumericControl::OnDraw() {
  if (!editing_) FormatNumericText(ReadValue());
  return StringControl::OnDraw();
}

EFI_STATUS NumericControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return RefreshOnTimer();
  return event.IsPending() && !info_.readOnly ? HandleNumericKey(event) : EFI_UNSUPPORTED;
}

NumericControl::Number NumericControl::FromStored(uint64_t bits) const {
  if (display_ != NumericDisplay::Signed) return bits;
  const size_t unusedBits = 8 * (sizeof(bits) - valueWidth_);
  return static_cast<int64_t>(bits << unusedBits) >> unusedBits;
}

NumericControl::Number NumericControl::ReadValue() const {
  const Number stored = FromStored(GetQuestionNumber(info_));
  if (IsNumericInRange(stored)) return stored;
  return std::min(std::max(FromStored(GetQuestionNumber(info_, true)), minimum_), maximum_);
}

void NumericControl::FormatNumericText(Number value) {
  const auto magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
  if (display_ == NumericDisplay::Hexadecimal) {
    text_.Assign(FormatText(u"%lx", magnitude));
  } else {
    text_.Assign((value < 0 ? u"-" : u"") + FormatUnsigned(magnitude));
  }
}

// No text, or a second minus sign, stands for the minimum.
NumericControl::Number NumericControl::ParseText() const {
  std::u16string_view text = text_.View();
  const bool negative = text.starts_with(u'-');
  if (text.empty() || (negative && text.find(u'-', 1) != text.npos)) return minimum_;
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const int base = display_ == NumericDisplay::Hexadecimal ? 16 : 10;
  Number value = 0;
  for (const char16_t character : text) {
    if (!IsDigitOfBase(character)) break;
    value = value * base + *HexDigitValue(character);
  }
  return negative ? -value : value;
}

bool NumericControl::IsDigitOfBase(char16_t character) const {
  return display_ == NumericDisplay::Hexadecimal ? HexDigitValue(character).has_value()
                                                 : IsDigit(character);
}

EFI_STATUS NumericControl::HandleNumericKey(const ACTION_DATA& event) {
  const CONTROL_ACTION action = event.Meaning();
  if (action == ACTION_SELECT) return CommitText();
  if (event.Pointer() && editing_ && Contains(*event.Pointer())) return EFI_UNSUPPORTED;

  const char16_t character = event.Key() ? event.Key()->unicodeChar : 0;
  switch (action) {
    case ACTION_PLUS:
    case ACTION_MINUS:
      if (!editing_) return StepNumericValue(action == ACTION_PLUS);
      return display_ == NumericDisplay::Signed ? TypeCharacter(character) : EFI_UNSUPPORTED;
    case ACTION_BACKSPACE: return EraseCharacter();
    case ACTION_ALPHA:
    case ACTION_NUMERIC:
      return IsDigitOfBase(character) ? TypeCharacter(character) : EFI_UNSUPPORTED;
    default:
      if (editing_) CommitText();
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS NumericControl::StepNumericValue(bool up) {
  const Number step = GetQuestionStep(info_.question);
  if (step == 0) return EFI_UNSUPPORTED;
  if (const Number next = ParseText() + (up ? step : -step); IsNumericInRange(next)) {
    FormatNumericText(next);
    CommitText();
  }
  return Draw();
}

EFI_STATUS NumericControl::CommitText() {
  const Number value = ParseText();
  if (!IsNumericInRange(value)) {
    ShowMsgBox(kInvalidInputRangeBox, MessageBoxType::kOk);
    return AbandonEdit();
  }
  const auto bits = static_cast<uint64_t>(value);
  editing_ = false;
  Commit(BytesOf(bits).first(valueWidth_));
  return EFI_SUCCESS;
}
