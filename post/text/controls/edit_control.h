#pragma once

#include "post/text/controls/question_control.h"

// A STRING question: shows the text, and edits it in a popup.
class EditControl : public QuestionControl {
 public:
  EditControl() : QuestionControl(gControlMethods<EditControl>) {}

  EFI_STATUS OnDraw();
  // EFI_ABORTED when the new text was refused, for its length or by the driver.
  EFI_STATUS OnAction(ACTION_DATA& event);
  size_t OnMeasure(const FRAME_LAYOUT& frame);
};
