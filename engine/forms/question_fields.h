// What the opcode of a statement or question says about it. An opcode of another kind gives 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/records.h"

EFI_STRING_ID GetQuestionPrompt(const Opcode& question);  // not of a SUBTITLE or TEXT
EFI_STRING_ID GetQuestionHelp(const Opcode& question);    // also of a TEXT
EFI_STRING_ID GetOpcodeTitle(const Opcode& opcode);       // of a FORM_SET, FORM or SUBTITLE

// The two columns of a TEXT.
EFI_STRING_ID GetTextPrompt(const Opcode& text);
EFI_STRING_ID GetTextValue(const Opcode& text);

// A NUMERIC's limits, not sign-extended; the lengths in characters of a STRING or PASSWORD.
uint64_t GetQuestionMinimum(const Opcode& question);
uint64_t GetQuestionMaximum(const Opcode& question);
uint64_t GetQuestionStep(const Opcode& question);

// The bytes of storage. GetQuestionWidth gives 0 for an ORDERED_LIST; GetStorageWidth gives the
// size of all its containers.
size_t GetQuestionWidth(const Opcode& question);
size_t GetStorageWidth(const Opcode& question);
size_t GetMaxContainers(const Opcode& orderedList);

// The question's width by control type: 2 for a TEXT, and for an ORDERED_LIST its containers.
size_t GetControlValueSize(const CONTROL_INFO& control);

// Where the value lies in variable `control.variableIndex`.
inline size_t GetQuestionOffset(const CONTROL_INFO& control) { return control.valueOffset; }

// The Flags of a ONE_OF, NUMERIC, CHECKBOX, DATE, TIME, STRING or ORDERED_LIST.
uint8_t GetQuestionKindFlags(const Opcode& question);

// Anything but a NUMERIC is shown in hexadecimal.
enum class NumericDisplay : uint8_t { Signed = 0x00, Unsigned = 0x10, Hexadecimal = 0x20 };
NumericDisplay GetNumericDisplay(const Opcode& question);

// Where a DATE or TIME is kept. Without a question it is the clock.
enum class DateTimeStorage : uint8_t {
  Variable = 0x00,
  Clock = 0x10,
  WakeUp = 0x20,
  Reserved = 0x30,
};
DateTimeStorage GetDateTimeStorage(const Opcode& question);

uint16_t GetResetButtonDefaultId(const Opcode& resetButton);

ControlType GetCheckboxControlType(const Opcode& checkbox);

struct QUESTION_OPTION {
  EFI_STRING_ID textId = 0;
  uint64_t value = 0;
  uint8_t flags = 0;
};

struct QUESTION_OPTIONS {
  EFI_HII_HANDLE hiiHandle = nullptr;  // of the texts
  std::vector<QUESTION_OPTION> options;
};

// The options of a ONE_OF or ORDERED_LIST that are not suppressed just now; for a CHECKBOX,
// "Disabled" and "Enabled".
QUESTION_OPTIONS GetQuestionOptions(const CONTROL_INFO& control);

// The bytes of one option's value, which is an ORDERED_LIST's element. 0 without a visible option.
size_t GetOptionValueSize(const CONTROL_INFO& control);
