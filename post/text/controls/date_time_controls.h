// DATE and TIME questions: three fields, of which one is stepped or typed into at a time.
#pragma once

#include <string>

#include "engine/values/question_value.h"
#include "post/text/controls/question_control.h"

class DateTimeControl : public QuestionControl {
 public:
  // What `action`, which `event` stands for, does to the focused field.
  EFI_STATUS EditField(const ACTION_DATA& event, CONTROL_ACTION action);

  EFI_STATUS OnAction(ACTION_DATA& event);
  EFI_STATUS OnFocus(bool focused);

 protected:
  enum class Field { Month, Day, Year, Hour, Minute, Second };

  DateTimeControl(const ControlMethods& methods, Field first)
      : QuestionControl(methods), first_(first) {}
  ~DateTimeControl() = default;

  // Reads the question's storage, unless an edit is being shown.
  const EFI_TIME& ShownValue();
  // The prompt, and the three fields between `opening` and a closing bracket.
  EFI_STATUS DrawFields(const std::u16string& opening, char16_t separator);

 private:
  static constexpr size_t kFieldCount = 3;

  Field FieldAt(size_t position) const;
  Field FocusedField() const { return FieldAt(position_); }
  std::u16string FormatField(Field field) const;
  void SetField(Field field, unsigned value);

  bool Write() { return !IsError(SetDateTimeValue(info_, value_)); }
  void StepField(bool up);
  void StepTimeField(bool up);
  void StepDate(bool up);
  // Both are false when the storage takes no date near the stepped one.
  bool IncrementDateField();
  bool DecrementDateField();
  void TypeDigit(char16_t digit);
  // Stores the digits of an edit, and ends it.
  void CommitField();

  Field first_;
  size_t position_ = 0;
  EFI_TIME value_{};
  std::u16string editText_;
};

// "[Tuesday 01/01/2019]"
class DateControl : public DateTimeControl {
 public:
  DateControl() : DateTimeControl(gControlMethods<DateControl>, Field::Month) {}

  EFI_STATUS OnDraw();
};

// "[23:59:59]"
class TimeControl : public DateTimeControl {
 public:
  TimeControl() : DateTimeControl(gControlMethods<TimeControl>, Field::Hour) {}

  EFI_STATUS OnDraw();
};
