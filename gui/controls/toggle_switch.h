#pragma once

#include "gui/controls/control.h"

// A switch with two positions, on at the left. It reports Activate with the position asked for
// (1 is on) and moves only when its owner sets that value.
class CToggleSwitch final : public CControl {
 public:
  explicit CToggleSwitch(CView* parent);

  bool IsOn() const { return on_; }
  CTextLabel* GetLeftLabel() const { return left_; }
  CTextLabel* GetRightLabel() const { return right_; }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  void Activate() override;
  CView* GetContent() override { return imageView_; }
  bool OnKey(CONTROL_ACTION action) override { return ActivateOnEnter(action); }
  void OnClick(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ShowTexts();
  void ShowImage(Look look);

  CView* imageView_;
  CTextLabel* left_;
  CTextLabel* right_;
  PER_LOOK<IMAGE_REF> onImages_;
  PER_LOOK<IMAGE_REF> offImages_;
  Look imageLook_ = Look::Normal;
  ToggleTexts texts_ = ToggleTexts::OnOff;
  bool on_ = false;
};
