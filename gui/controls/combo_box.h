#pragma once

#include "gui/controls/list_box.h"
#include "gui/controls/push_button.h"

// Shows the chosen entry of an OPTION_LIST and drops down a list box to choose another. Reports
// Activate with the index; the shown entry changes only through SetText.
class CComboBox final : public CTextControl {
 public:
  explicit CComboBox(CView* parent);

  bool IsOpen() const { return open_; }
  CListBox* GetList() const { return list_; }
  CPushButton* GetDropButton() const { return button_; }

  void SetAttributes(AttributeList list) override;
  void SetTextStyle(TextStyle style) override;
  void SetValueStyle(ValueStyle style) override;
  void SetText(WidgetValue value) override;
  void SetData(ValueData data) override;
  void SetState(WidgetState state) override;
  void UpdateStateColours() override;
  void Activate() override { Open(); }
  bool OnKey(CONTROL_ACTION action) override;
  void OnClick(const POINTER_INPUT& input) override;
  void OnPressedElsewhere(const POINTER_INPUT& input) override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnEvent(Notification /*code*/) override {}

 private:
  ~CComboBox() override;

  void ApplyAttribute(const GUI_ATTRIBUTE& attribute);
  void PlaceParts();
  void ShowEntry(const OPTION_LIST& options, size_t index);
  void ShowFrame();
  void ShowList(bool shown);
  void Open();
  void Close();
  void PlaceList();
  void OpenOrClose();
  void OnListEvent(WIDGET_EVENT& event);

  CPushButton* button_;
  CListBox* list_;
  // As the attributes left them; a coloured entry or a marker overrides them while it is shown.
  PER_LOOK<SkColor> savedText_;
  PER_LOOK<SkColor> savedFill_;
  bool hasBorder_ = true;
  bool hasShadow_ = true;
  bool open_ = false;
  bool markerShown_ = false;
  bool openUpwards_ = true;
};
