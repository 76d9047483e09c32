#pragma once

#include "engine/forms/question_fields.h"
#include "post/text/controls/string_control.h"

// A NUMERIC question. Leaving the field stores what was typed, and so does Esc.
class NumericControl : public StringControl {
 public:
  NumericControl() : StringControl(gControlMethods<NumericControl>) {}

  EFI_STATUS OnInitialize(const CONTROL_INFO& info);
  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  // Holds every signed and unsigned value, and whatever fits into the field, without wrapping.
  using Number = __int128;

  Number FromStored(uint64_t bits) const;
  bool IsNumericInRange(Number value) const { return value >= minimum_ && value <= maximum_; }
  // The stored value; for one out of range, the default, brought into range.
  Number ReadValue() const;
  void FormatNumericText(Number value);
  Number ParseText() const;
  bool IsDigitOfBase(char16_t character) const;

  EFI_STATUS HandleNumericKey(const ACTION_DATA& event);
  EFI_STATUS StepNumericValue(bool up);
  EFI_STATUS CommitText();

  NumericDisplay display_ = NumericDisplay::Hexadecimal;
  size_t valueWidth_ = 0;
  Number minimum_ = 0;
  Number maximum_ = 0;
};
