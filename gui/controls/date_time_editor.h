#pragma once

#include <array>

#include "gui/controls/push_button.h"
#include "gui/layout/grid_layout.h"

// Shows a date or a time as text; Enter opens a panel that steps its three fields. Reports
// PanelOpened and PanelClosed, and Activate with the new EFI_TIME (Set) or with no value (Cancel).
class CDateTimeEditor : public CTextControl {
 public:
  static constexpr size_t kFieldCount = 3;

  bool IsOpen() const { return open_; }
  CTextLabel* GetFieldLabel(size_t field) const { return fields_[field]; }
  CPushButton* GetStepButton(size_t field, bool up) const { return (up ? up_ : down_)[field]; }
  CPushButton* GetSetButton() const { return confirm_.front(); }
  CPushButton* GetCancelButton() const { return confirm_.back(); }

  void SetAttributes(AttributeList list) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  // Opens the panel.
  void Activate() override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnClick(const POINTER_INPUT& /*input*/) override {}
  void OnPressedElsewhere(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& /*input*/) override {}
  void OnMouseLeave(const POINTER_INPUT& /*input*/) override {}

 protected:
  explicit CDateTimeEditor(CView* parent);

  // Fields are numbered from the left.
  virtual std::u16string FormatField(const EFI_TIME& time, size_t field) const = 0;
  virtual void StepField(EFI_TIME& time, size_t field, bool up) const = 0;
  // Copies the three fields and leaves the rest of the value alone.
  virtual void StoreFields(const EFI_TIME& edited, EFI_TIME& value) const = 0;

 private:
  CPushButton* AddButton(std::function<void()> action);
  void DressPanel(AttributeList list);
  void LayOutPanel(int32_t fieldWidth, int32_t fieldHeight);
  void Close();
  void Commit();
  void Cancel();
  void ShowPanel(int32_t height);
  void ShowFields();
  void SelectField(size_t field);
  void MarkField(size_t field);
  void Step(size_t field, bool up);
  std::array<CView*, kFieldCount> GetFieldViews() const;

  CView* panel_;
  Ref<CGridLayout> layout_;
  std::array<CPushButton*, kFieldCount> up_;
  std::array<CTextLabel*, kFieldCount> fields_;
  std::array<CPushButton*, kFieldCount> down_;
  std::array<CPushButton*, 2> confirm_;
  EFI_TIME edited_{};
  size_t selected_ = 0;
  int32_t closedHeight_ = 0;
  bool open_ = false;
};

// Day, month and year.
class CDateEditor final : public CDateTimeEditor {
 public:
  explicit CDateEditor(CView* parent) : CDateTimeEditor(parent) {
    ShowTextColour(GetLabel(), kColorWhite);
  }

 private:
  std::u16string FormatField(const EFI_TIME& time, size_t field) const override;
  void StepField(EFI_TIME& time, size_t field, bool up) const override;
  void StoreFields(const EFI_TIME& edited, EFI_TIME& value) const override;
};

// Hour, minute and second.
class CTimeEditor final : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CView* parent) : CDateTimeEditor(parent) {}

 private:
  std::u16string FormatField(const EFI_TIME& time, size_t field) const override;
  void StepField(EFI_TIME& time, size_t field, bool up) const override;
  void StoreFields(const EFI_TIME& edited, EFI_TIME& value) const override;
};
