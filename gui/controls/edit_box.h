#pragma once

#include <string>

#include "gui/controls/control.h"

// Holds these bits while plus or minus commits an auto-commit text box.
extern uint64_t gGuiKeyState;
inline constexpr uint64_t kGuiKeyPlus = 1;
inline constexpr uint64_t kGuiKeyMinus = 2;

// One line of text or a number, typed at its end. The text style says which: a number style with a
// NUMBER_RANGE as data, or Plain or Password with a LENGTH_RANGE; give it the data first.
// Reports EditBegins, and Activate with the number or text that is committed. A masked box also
// reports every character and backspace as a Key, and commits only if IsCommittingPasswordField.
class CEditBox final : public CTextControl {
 public:
  explicit CEditBox(CView* parent);

  // What has been typed so far.
  std::u16string_view GetEntry() const { return entry_; }

  void SetAttributes(AttributeList list) override;
  void SetTextStyle(TextStyle style) override;
  void SetText(WidgetValue value) override;
  void UpdateStateColours() override;
  bool OnKey(CONTROL_ACTION action) override;
  void OnClick(const POINTER_INPUT& input) override;
  void OnPressedElsewhere(const POINTER_INPUT& input) override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  ~CEditBox() override;

  bool IsMasked() const { return GetTextStyle() == TextStyle::Password; }
  bool IsText() const { return IsMasked() || GetTextStyle() == TextStyle::Plain; }
  bool IsFull() const { return entry_.size() >= lengths_.maximum; }
  // Only a number box has one.
  const NUMBER_RANGE* GetRange() const;
  void PlaceLabel();
  void ClearEntry();
  void RestoreEntry();
  void ShowEntry();
  void ShowNumber(uint64_t number);
  char16_t ReportMaskedKey(CONTROL_ACTION action, char16_t character);
  void Accept(char16_t character);

  bool OnCharacter(CONTROL_ACTION action);
  bool OnBackspace();
  bool OnSpace();
  bool OnStep(CONTROL_ACTION action);
  bool StepNumber(bool up);
  void CommitIfChanged();
  bool Commit();
  void CommitPassword();
  void CommitText();
  void CommitNumber();

  std::u16string committed_;
  std::u16string entry_;
  LENGTH_RANGE lengths_;
  NumberDisplay display_ = NumberDisplay::Signed;
  bool editable_ = false;
  bool autoCommit_ = false;
  bool changed_ = false;
};
