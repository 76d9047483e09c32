#pragma once

#include "gui/controls/title_button.h"

// A button with an action icon at its right end, shown under the pointer. Activate carries an
// ItemCommand: Open for a double click or F4, ActionIcon for a click on the icon or Delete.
class CImageButton final : public CTitleButton {
 public:
  explicit CImageButton(CView* parent);

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  void Activate() override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnClick(const POINTER_INPUT& input) override;
  void OnCode4(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;
  void OnBlur() override;

 private:
  void ApplyAttribute(const GUI_ATTRIBUTE& attribute);
  void ReportCommand(ItemCommand command);
  bool IsInActionZone(const POINTER_INPUT& input) const;
  bool IsOnActionIcon(const POINTER_INPUT& input) const;
  void ShowActionIcon(Look look);

  CView* actionIconView_;
  uint16_t actionIcon_ = 0;
  uint16_t hotActionIcon_ = 0;
  bool hot_ = false;
};
