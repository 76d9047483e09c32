#include "post/text/controls/date_time_controls.h"

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "post/text/controls/calendar.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr unsigned kLastYear = 9999;
constexpr unsigned kMonths = 12;
constexpr unsigned kLongestMonth = 31;
constexpr unsigned kShortestMonth = 28;
constexpr unsigned kLastHour = 23;
constexpr unsigned kLastMinute = 59;

}  // namespace

EFI_STATUS DateTimeControl::EditField(const ACTION_DATA& event, CONTROL_ACTION action) {
  if (info_.readOnly) return EFI_UNSUPPORTED;
  if (action == ACTION_ABORT) return HandledIf(std::exchange(editing_, false));
  if (action == ACTION_NUMERIC) {
    TypeDigit(event.Key()->unicodeChar);
    return Draw();
  }

  CommitField();
  switch (action) {
    case ACTION_PREVIOUS:
    case ACTION_NEXT:
    case ACTION_SELECT:
      position_ = StepAround(position_, 0, kFieldCount - 1, action != ACTION_PREVIOUS);
      return EFI_SUCCESS;
    case ACTION_PLUS:
    case ACTION_MINUS: StepField(action == ACTION_PLUS); return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS DateTimeControl::OnAction(ACTION_DATA& event) {
  if (event.Timer()) return RefreshOnTimer();
  if (!focused_ || !event.IsPending()) return EFI_UNSUPPORTED;
  const CONTROL_ACTION action = MeaningHere(event);
  return EditField(event, event.Key() || action == ACTION_SELECT ? action : ACTION_NONE);
}

EFI_STATUS DateTimeControl::OnFocus(bool focused) {
  if (focused != focused_) position_ = 0;
  return QuestionControl::OnFocus(focused);
}

const EFI_TIME& DateTimeControl::ShownValue() {
  if (!editing_) GetDateTimeValue(info_, value_);
  return value_;
}

EFI_STATUS DateTimeControl::DrawFields(const std::u16string& opening, char16_t separator) {
  const Look look = EvaluateLook();
  if (look == Look::Hidden) return EFI_UNSUPPORTED;
  DrawPrompt(look);

  size_t column = ValueColumn();
  const auto append = [&](const std::u16string& text, bool selected) {
    DrawString(column, row_, text, ValueAttribute(look, selected));
    column += MeasureText(text);
  };
  // An edit may have shortened the weekday's name, and the frame is not cleared meanwhile.
  DrawRepeated(column, row_, ValueWidth(), u' ', ValueAttribute(look, false));
  append(opening, false);
  for (size_t i = 0; i < kFieldCount; ++i) {
    append(editing_ && i == position_ ? editText_ : FormatField(FieldAt(i)),
           focused_ && i == position_);
    append({i + 1 < kFieldCount ? separator : u']'}, false);
  }
  return DrawResult(look);
}

DateTimeControl::Field DateTimeControl::FieldAt(size_t position) const {
  return static_cast<Field>(static_cast<size_t>(first_) + position);
}

std::u16string DateTimeControl::FormatField(Field field) const {
  const unsigned values[] = {value_.Month, value_.Day,    value_.Year,
                             value_.Hour,  value_.Minute, value_.Second};
  const unsigned value = values[static_cast<size_t>(field)];
  return field == Field::Year ? FormatText(u"%04d", value) : FormatTwoDigits(value);
}

void DateTimeControl::SetField(Field field, unsigned value) {
  uint8_t* const bytes[] = {&value_.Month, &value_.Day,    nullptr,
                            &value_.Hour,  &value_.Minute, &value_.Second};
  if (field == Field::Year) {
    value_.Year = value;
  } else {
    *bytes[static_cast<size_t>(field)] = value;
  }
}

// The stepped field is left as an edit, so that the commit tells the question's driver.
void DateTimeControl::StepField(bool up) {
  const EFI_TIME original = ShownValue();
  if (first_ == Field::Hour) {
    StepTimeField(up);
  } else if (!(up ? IncrementDateField() : DecrementDateField())) {
    value_ = original;
  }
  editText_ = FormatField(FocusedField());
  editing_ = true;
}

void DateTimeControl::StepTimeField(bool up) {
  const Field field = FocusedField();
  const unsigned value = ParseNumber(FormatField(field), Radix::Decimal);
  SetField(field, StepAround(value, 0, field == Field::Hour ? kLastHour : kLastMinute, up));
  Write();
}

// A day that the month does not have becomes its first.
bool DateTimeControl::IncrementDateField() {
  StepDate(true);
  if (Write()) return true;
  value_.Day = 1;
  return Write();
}

// A day that the month does not have becomes its last.
bool DateTimeControl::DecrementDateField() {
  StepDate(false);
  while (!Write()) {
    if (value_.Day <= kShortestMonth) return false;
    --value_.Day;
  }
  return true;
}

void DateTimeControl::StepDate(bool up) {
  const Field field = FocusedField();
  if (field == Field::Month) value_.Month = StepAround(value_.Month, 1, kMonths, up);
  if (field == Field::Day) value_.Day = StepAround(value_.Day, 1, kLongestMonth, up);
  if (field == Field::Year) value_.Year = StepAround(value_.Year, 0, kLastYear, up);
}

// The digit is shifted in from the right.
void DateTimeControl::TypeDigit(char16_t digit) {
  if (!editing_) {
    ShownValue();
    editText_ = FormatField(FocusedField());
    editing_ = true;
  }
  editText_ = editText_.substr(1) + digit;
}

void DateTimeControl::CommitField() {
  if (!std::exchange(editing_, false)) return;
  // Read afresh: the clock has gone on while the user was typing.
  GetDateTimeValue(info_, value_);
  SetField(FocusedField(), ParseNumber(editText_, Radix::Decimal));
  SaveOldQuestionValue(&info_);
  Write();
  if (GetDateTimeStorage(info_.question) == DateTimeStorage::Variable) NotifyDriver();
}

EFI_STATUS DateControl::OnDraw() {
  return DrawFields(u"[" + GetWeekdayName(ShownValue()) + u" ", u'/');
}

EFI_STATUS TimeControl::OnDraw() {
  ShownValue();
  return DrawFields(u"[", u':');
}
