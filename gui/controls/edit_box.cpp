#include "gui/controls/edit_box.h"

#include "engine/base/text.h"
#include "gui/ports.h"
#include "gui/widgets/value_text.h"

uint64_t gGuiKeyState = 0;

namespace {

constexpr char16_t kMaskCharacter = u'*';

// A number question's limits. Numbers are widened bits; their offsets from the minimum are
// unsigned whatever the style, which keeps all the arithmetic clear of overflow.
class NumberLimits {
 public:
  NumberLimits(const NUMBER_RANGE& range, TextStyle style)
      : minimum_(ReadNumberValue(range.minimum, style)),
        maximum_(ReadNumberValue(range.maximum, style)),
        step_(range.step),
        signBit_(IsSignedStyle(style) ? uint64_t{1} << 63 : 0) {}

  bool Contains(uint64_t number) const {
    return IsAtMost(minimum_, number) && IsAtMost(number, maximum_);
  }
  uint64_t StepUp(uint64_t number) const {
    return IsAtMost(number, maximum_) && step_ <= maximum_ - number ? number + step_ : number;
  }
  uint64_t StepDown(uint64_t number) const {
    return IsAtMost(minimum_, number) && step_ <= number - minimum_ ? number - step_ : number;
  }
  // Down to a whole number of steps above the minimum.
  uint64_t Align(uint64_t number) const {
    return step_ != 0 ? number - (number - minimum_) % step_ : number;
  }

 private:
  bool IsAtMost(uint64_t a, uint64_t b) const { return (a ^ signBit_) <= (b ^ signBit_); }

  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
  uint64_t signBit_;
};

}  // namespace

CEditBox::CEditBox(CView* parent) : CTextControl(parent) {
  KeepToOneLine(GetLabel());
  EnableBox(GetView());
  ShowBoxColours(Look::Normal);
}

CEditBox::~CEditBox() {
  WipeAndFreeString(committed_);
  WipeAndFreeString(entry_);
}

void CEditBox::SetAttributes(AttributeList list) {
  CTextControl::SetAttributes(list);
  for (const auto& [id, value] : list) {
    if (id == Attribute::TextAlignX) GetLabel()->SetHorizontalAlignment(value.As<Alignment>());
    if (id == Attribute::TextX) GetContent()->SetX(value.Int());
    if (id == Attribute::AutoCommit) autoCommit_ = true;
  }
  Style().ApplyFont(GetLabel());
  ShowTextColour(GetLabel(), Style().text.normal);
  AdoptBackground();
  PlaceLabel();
}

// The text keeps as far from the right and the bottom edge as from the left and the top.
void CEditBox::PlaceLabel() {
  const CView* view = GetView();
  GetContent()->SetSize(view->GetWidth() - 2 * (view->GetMarginX() + GetContent()->GetX()),
                        view->GetHeight() - 2 * view->GetMarginY());
}

void CEditBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  PlaceLabel();
}

void CEditBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  PlaceLabel();
}

const NUMBER_RANGE* CEditBox::GetRange() const {
  return IsNumberStyle(GetTextStyle()) ? GetData<NUMBER_RANGE>() : nullptr;
}

void CEditBox::SetTextStyle(TextStyle style) {
  CTextControl::SetTextStyle(style);
  lengths_ = {};
  if (const NUMBER_RANGE* range = GetRange()) {
    display_ = range->display;
    lengths_.maximum =
        static_cast<uint16_t>(std::max(NumberDigitCount(range->minimum, display_, style),
                                       NumberDigitCount(range->maximum, display_, style)));
  } else if (const auto* lengths = GetData<LENGTH_RANGE>(); lengths && IsText()) {
    lengths_ = *lengths;
  }
}

void CEditBox::SetText(WidgetValue value) {
  CTextControl::SetText(value);
  value.Wipe();
  WipeAndFreeString(committed_);
  committed_ = ValueToText(GetValue(), GetTextStyle(), display_);
  editable_ = !GetValue().IsEmpty() && lengths_.maximum != 0;
  RestoreEntry();
  // A text that is too long to edit is still shown whole.
  if (!IsMasked()) GetLabel()->SetText(committed_);
}

void CEditBox::ClearEntry() {
  WipeAndFreeString(entry_);
  // A string that had to grow would leave a copy of a password behind.
  if (IsMasked()) entry_.reserve(lengths_.maximum);
}

// Cutting a number short would make another number of it.
void CEditBox::RestoreEntry() {
  ClearEntry();
  entry_.append(committed_, 0, IsText() ? lengths_.maximum : committed_.size());
  ShowEntry();
}

void CEditBox::ShowEntry() {
  if (!IsMasked()) return GetLabel()->SetText(entry_);
  GetLabel()->SetText(std::u16string(entry_.size(), kMaskCharacter));
}

void CEditBox::UpdateStateColours() {
  const Look look = GetLook();
  const Look textLook = look == Look::HoverFocus ? Look::Hover : look;
  ShowBackground(textLook);
  ShowTextColour(GetLabel(), Style().text[textLook]);
  SetBorderColour(Style().border[look]);
  SetFillColour(Style().fill[look]);
}

bool CEditBox::OnKey(CONTROL_ACTION action) {
  const Ref<CView> keepAlive = GetView();
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT: return CTextControl::OnKey(action);
    case ACTION_SELECT: return Commit();
    case ACTION_PLUS:
    case ACTION_MINUS: return OnStep(action);
    case ACTION_BACKSPACE: return OnBackspace();
    case ACTION_SPACE: return OnSpace();
    default: return OnCharacter(action);
  }
}

bool CEditBox::OnCharacter(CONTROL_ACTION action) {
  const bool replaces = autoCommit_ && !changed_;
  if (GetLastScanCode() != 0 || !editable_ || (!replaces && IsFull())) {
    return CTextControl::OnKey(action);
  }
  char16_t character = GetLastKeyChar();
  if (character < u' ') return false;

  Notify(EventCode::EditBegins);
  if (replaces) ClearEntry();
  changed_ = true;
  if (IsMasked()) character = ReportMaskedKey(action, character);
  Accept(character);
  return true;
}

// The character as the owner wants it stored, or 0.
char16_t CEditBox::ReportMaskedKey(CONTROL_ACTION action, char16_t character) {
  WIDGET_EVENT event = MakeKeyEvent(action, character);
  Notify(event);
  return event.character == kRejectedCharacter ? 0 : event.character;
}

void CEditBox::Accept(char16_t character) {
  if (!IsText()) {
    const auto digit = HexDigitValue(character);
    const bool fits = digit && (*digit < 10 || display_ == NumberDisplay::Hexadecimal);
    character = fits ? u"0123456789ABCDEF"[*digit] : 0;
  }
  // The owner may have given the box another text since the key was admitted.
  if (character != 0 && !IsFull()) entry_.push_back(character);
  ShowEntry();
}

bool CEditBox::OnBackspace() {
  if (!editable_ || entry_.empty()) return false;
  if (!changed_) Notify(EventCode::EditBegins);
  if (!entry_.empty()) entry_.pop_back();
  changed_ = true;
  if (IsMasked()) ReportMaskedKey(ACTION_BACKSPACE, GetLastKeyChar());
  ShowEntry();
  return true;
}

bool CEditBox::OnSpace() {
  if (GetTextStyle() != TextStyle::Plain || !editable_ || IsFull()) return false;
  changed_ = true;
  Accept(u' ');
  return true;
}

bool CEditBox::OnStep(CONTROL_ACTION action) {
  if (IsMasked()) return OnCharacter(action);
  if (!IsText()) return StepNumber(action == ACTION_PLUS);
  if (!autoCommit_) return OnCharacter(ACTION_ALPHA);

  // The text's owner does the stepping, and learns the direction from the key state.
  const uint64_t key = action == ACTION_PLUS ? kGuiKeyPlus : kGuiKeyMinus;
  gGuiKeyState |= key;
  const bool handled = Commit();
  gGuiKeyState &= ~key;
  return handled;
}

bool CEditBox::StepNumber(bool up) {
  if (!editable_ || !GetRange()) return false;
  Notify(EventCode::EditBegins);
  const WidgetValue value = TextToValue(committed_, GetTextStyle(), display_);
  if (!GetRange() || !value.IsNumber()) return true;
  const NumberLimits limits(*GetRange(), GetTextStyle());
  ShowNumber(up ? limits.StepUp(value.Number()) : limits.StepDown(value.Number()));
  if (autoCommit_) Commit();
  return true;
}

void CEditBox::ShowNumber(uint64_t number) {
  committed_ = NumberToText(number, GetTextStyle(), display_);
  RestoreEntry();
}

void CEditBox::CommitIfChanged() {
  if (autoCommit_ && changed_) Commit();
}

bool CEditBox::Commit() {
  if (!editable_) return false;
  // First of all: a callback or the error box takes the focus away, which would commit again.
  changed_ = false;
  IsMasked() ? CommitPassword() : IsText() ? CommitText() : CommitNumber();
  HideBltWindow();
  return true;
}

void CEditBox::CommitPassword() {
  for (Ref<CView> view = GetView()->GetParent(); view; view = view->GetParent()) {
    if (view->OnKey(ACTION_DOWN)) break;
  }
  if (IsCommittingPasswordField(GetId())) Notify(EventCode::Activate, GetEntry());
}

void CEditBox::CommitText() {
  if (entry_.size() < lengths_.minimum) return RestoreEntry();
  Notify(EventCode::Activate, GetEntry());
}

void CEditBox::CommitNumber() {
  if (!GetRange()) return;
  const NumberLimits limits(*GetRange(), GetTextStyle());
  const WidgetValue typed = TextToValue(entry_, GetTextStyle(), display_);
  if (!typed.IsNumber() || !limits.Contains(typed.Number())) {
    RestoreEntry();
    return ShowInvalidInputRange(GetId());
  }
  const uint64_t number = limits.Align(typed.Number());
  ShowNumber(number);
  if (GetView()->IsFocusable()) Notify(EventCode::Activate, number);
}

void CEditBox::OnClick(const POINTER_INPUT& /*input*/) {
  if (!IsActive()) return;
  const bool letters = IsText() || display_ == NumberDisplay::Hexadecimal;
  ShowOnScreenKeyboard(letters ? KeyboardMode::Text : KeyboardMode::Numeric);
  UpdateStateColours();
}

void CEditBox::OnPressedElsewhere(const POINTER_INPUT& /*input*/) {
  if (!IsActive()) return;
  if (!IsPointerInBltWindow()) HideBltWindow();
  CommitIfChanged();
  UpdateStateColours();
}

void CEditBox::OnBlur() {
  CContainer::OnBlur();
  if (entry_.empty()) RestoreEntry();
  CommitIfChanged();
  UpdateStateColours();
  HideBltWindow();
}
