#pragma once

#include "gui/controls/title_button.h"

// Reports Activate, FocusGained and FocusLost, and on request PointerEntered and PointerLeft.
class CPushButton final : public CTitleButton {
 public:
  explicit CPushButton(CView* parent) : CTitleButton(parent) {}

  // For a button inside another control: it never takes the focus, and a click runs the action.
  void MakePartOf(std::function<void()> action);
  // A title that is not a value. An icon above it is not laid out.
  void SetTitle(std::u16string_view text);

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  void Activate() override;
  bool OnKey(CONTROL_ACTION action) override { return ActivateOnEnter(action); }
  void OnClick(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;
  void OnFocus() override;
  void OnBlur() override;

 private:
  void ApplyAttribute(const GUI_ATTRIBUTE& attribute);
  void ShowTitleBelowIcon(std::u16string_view text);

  bool activateOnFocus_ = false;
  bool notifyWhenNotFocusable_ = false;
  bool notifyPointer_ = false;
};
