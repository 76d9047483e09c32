// The controls without a value of their own.
#pragma once

#include "post/text/controls/question_control.h"

// A prompt across the whole row. Enter calls the container back.
class LabelControl : public QuestionControl {
 public:
  LabelControl() : QuestionControl(gControlMethods<LabelControl>) {}

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 protected:
  using QuestionControl::QuestionControl;
};

class ResetButtonControl : public LabelControl {
 public:
  ResetButtonControl() : LabelControl(gControlMethods<ResetButtonControl>) {}

  EFI_STATUS OnAction(ACTION_DATA& event);
};

class ActionControl : public LabelControl {
 public:
  ActionControl() : LabelControl(gControlMethods<ActionControl>) {}

  EFI_STATUS OnAction(ACTION_DATA& event);
};

// A line that leads to another page, or to a special action.
class SubmenuControl : public LabelControl {
 public:
  SubmenuControl() : LabelControl(gControlMethods<SubmenuControl>) {}

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  void Enter();
};

// Two columns of text, fetched anew at every draw, as their driver may change them.
class TextControl : public QuestionControl {
 public:
  TextControl();

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);
  EFI_STATUS OnFocus(bool) { return EFI_UNSUPPORTED; }
  size_t OnMeasure(const FRAME_LAYOUT& frame);

 private:
  size_t SecondTextWidth() const;
};
