// The rows that show the questions of the setup forms, wherever they appear.
#pragma once

#include "pages/model/node.h"

// The ids of the nodes of a row. The layout table of a page with questions has entries for them.
enum class QuestionLayout : uint8_t {
  // The grid. Its children are, in order: arrow, prompt, DRAM readings, value.
  Row,
  TextRow,  // of a subtitle or a text
  DateTimeRow,
  SubmenuRow,

  SubmenuArrow,  // a picture
  Separator,     // a shape, in place of the prompt of a text ":--:"

  // Labels, but for the first.
  ButtonPrompt,  // the push button of a submenu, a password or an action
  Prompt,        // of a number, a string, a date or a time
  SubtitlePrompt,
  TextPrompt,
  CheckBoxPrompt,
  OneOfPrompt,

  ActionValue,  // an empty label
  TextValue,    // a label
  CheckBoxValue,
  OneOfValue,
  EditValue,  // of a number or a string
  DateValue,
  TimeValue,

  // On the form with the memory modules' data (10082).
  ModuleSubtitlePrompt,
  ModuleTextPrompt,
  ModuleTextValue,

  // The shortened prompt of a one-of or a string that has DRAM readings beside it, and those
  // readings, which are picture labels: a timing for two channels, or one voltage.
  DramTimingPrompt,
  DramChannelA,
  DramChannelB,
  DramVoltagePrompt,
  DramVoltage,
};

struct QUESTION_ROW_OPTIONS {
  // The row tells OnQuestionRowFocus when it gains and loses the focus.
  bool reportsFocus = true;
  bool dramReadings = true;
};

// Appends the row of one question. Null for a control that has nothing to show, such as a check.
GUI_NODE* BuildQuestionRow(GUI_NODE& list, CONTROL_INFO& control,
                           const QUESTION_ROW_OPTIONS& options = {});

// Makes `list`, a vertical list, the question list of the page, and appends the rows of all its
// controls, dynamic ones included. Other children, such as a back row, come first and stay.
void BuildQuestionList(GUI_NODE& list, PAGE_INFO& page);

// The node itself, or the first question list below it that is not put aside; else null.
GUI_NODE* FindQuestionList(GUI_NODE* node);

// These take a row or any node in it.
QUESTION_KEY GetQuestionKey(const GUI_NODE& node);
std::u16string GetRowPrompt(const GUI_NODE& node);
std::u16string GetRowHelp(const GUI_NODE& node);

// The row below `root`, or null. FocusNode gives it the focus.
GUI_NODE* FindQuestionRow(GUI_NODE* root, const QUESTION_KEY& key);
