#include "gui/controls/date_time_editor.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "gui/widgets/value_text.h"
#include "post/text/controls/calendar.h"

namespace {

// Design pixels.
constexpr int32_t kFieldWidth = 56;
constexpr int32_t kFieldHeight = 26;
constexpr int32_t kStepButtonHeight = 18;

enum DateField : size_t { kDay, kMonth, kYear };
constexpr unsigned kMonths = 12;
constexpr unsigned kFirstYear = 1990;
constexpr unsigned kLastYear = 2100;

struct TIME_FIELD {
  uint8_t EFI_TIME::*member;
  unsigned last;
  const char16_t* format;
};
constexpr TIME_FIELD kTimeFields[] = {{&EFI_TIME::Hour, 23, u" %02d "},
                                      {&EFI_TIME::Minute, 59, u" %02d "},
                                      {&EFI_TIME::Second, 59, u"%02d"}};

using enum Attribute;

constexpr PER_LOOK<IMAGE_ATTRIBUTES> kStepUpImages = {
    .normal = {StepUpImageName, StepUpImagePackage, StepUpImage},
    .focus = {FocusStepUpImageName, FocusStepUpImagePackage, FocusStepUpImage},
    .hover = {HoverStepUpImageName, HoverStepUpImagePackage, HoverStepUpImage}};
constexpr PER_LOOK<IMAGE_ATTRIBUTES> kStepDownImages = {
    .normal = {StepDownImageName, StepDownImagePackage, StepDownImage},
    .focus = {FocusStepDownImageName, FocusStepDownImagePackage, FocusStepDownImage},
    .hover = {HoverStepDownImageName, HoverStepDownImagePackage, HoverStepDownImage}};
constexpr PER_LOOK<IMAGE_ATTRIBUTES> kSetImages = {
    .normal = {SetImageName, SetImagePackage, SetImage},
    .focus = {FocusSetImageName, FocusSetImagePackage, FocusSetImage},
    .hover = {HoverSetImageName, HoverSetImagePackage, HoverSetImage}};
constexpr PER_LOOK<IMAGE_ATTRIBUTES> kCancelImages = {
    .normal = {CancelImageName, CancelImagePackage, CancelImage},
    .focus = {FocusCancelImageName, FocusCancelImagePackage, FocusCancelImage},
    .hover = {HoverCancelImageName, HoverCancelImagePackage, HoverCancelImage}};

// Gives the button the skin's two images, then whichever images the list has for it.
void DressButton(CPushButton* button, SkinImage image, SkinImage hotImage,
                 const PER_LOOK<IMAGE_ATTRIBUTES>& ids, AttributeList list) {
  PER_LOOK<IMAGE_REF>& images = button->Style().images;
  images.normal = GetSkinImage(image);
  images.hover = GetSkinImage(hotImage);
  for (const GUI_ATTRIBUTE& attribute : list) {
    for (const Look look : kLooks) ids[look].Apply(attribute, images[look]);
  }
  button->UpdateStateColours();
}

// A field's number, which tells the editor when it takes the focus.
class CFieldLabel final : public CTextLabel {
 public:
  CFieldLabel(CView* parent, std::function<void()> onFocus)
      : CTextLabel(parent), onFocus_(std::move(onFocus)) {
    KeepToOneLine(this);
    SetHorizontalAlignment(Alignment::Centre);
  }

  void OnFocus() override { onFocus_(); }

 private:
  std::function<void()> onFocus_;
};

}  // namespace

// The panel's children flow in the order in which they are made.
CDateTimeEditor::CDateTimeEditor(CView* parent)
    : CTextControl(parent), panel_(Create<CView>(GetContentView())), layout_(Make<CGridLayout>()) {
  KeepToOneLine(GetLabel());
  panel_->SetVisible(false);
  for (size_t i = 0; i < kFieldCount; ++i) up_[i] = AddButton([this, i] { Step(i, true); });
  for (size_t i = 0; i < kFieldCount; ++i) {
    fields_[i] = Create<CFieldLabel>(panel_, [this, i] { MarkField(i); });
  }
  for (size_t i = 0; i < kFieldCount; ++i) down_[i] = AddButton([this, i] { Step(i, false); });
  confirm_ = {AddButton([this] { Commit(); }), AddButton([this] { Cancel(); })};
  for (CPushButton* button : confirm_) {
    button->GetLabel()->GetView()->SetHorizontalAlignment(Alignment::Centre);
    button->GetLabel()->GetView()->SetVerticalAlignment(Alignment::Centre);
  }
}

CPushButton* CDateTimeEditor::AddButton(std::function<void()> action) {
  auto* button = Create<CPushButton>(panel_);
  button->MakePartOf(std::move(action));
  return button;
}

void CDateTimeEditor::SetAttributes(AttributeList list) {
  CTextControl::SetAttributes(list);
  int32_t fieldWidth = ScaleX(kFieldWidth);
  int32_t fieldHeight = ScaleY(kFieldHeight);
  for (const auto& [id, value] : list) {
    if (id == TextAlignX) GetLabel()->SetHorizontalAlignment(value.As<Alignment>());
    if (id == TextX) GetContent()->SetX(value.Int());
    if (id == TextPaddingRight) GetLabel()->SetRightPadding(value.Int());
    if (id == FieldWidth) fieldWidth = value.Int();
    if (id == FieldHeight) fieldHeight = value.Int();
  }
  Style().ApplyFont(GetLabel());
  if (GetView()->GetHeight() == 0) GetContent()->SetAutoHeight(GetView()->IsAutoHeight());
  DressPanel(list);
  LayOutPanel(fieldWidth, fieldHeight);
}

void CDateTimeEditor::DressPanel(AttributeList list) {
  for (size_t i = 0; i < kFieldCount; ++i) {
    DressButton(up_[i], SkinImage::StepUp, SkinImage::StepUpHot, kStepUpImages, list);
    DressButton(down_[i], SkinImage::StepDown, SkinImage::StepDownHot, kStepDownImages, list);
    fields_[i]->SetTextSize(GetLabel()->GetTextSize());
    Style().ApplyFont(fields_[i]);
  }
  for (CPushButton* button : confirm_) {
    button->Style().text = Style().text;
    Style().ApplyFont(button->GetLabel());
    DressButton(button, SkinImage::EditorButton, SkinImage::EditorButtonHot,
                button == GetSetButton() ? kSetImages : kCancelImages, list);
  }
}

// The panel is just wide enough for three fields, so that each row of it wraps by itself.
void CDateTimeEditor::LayOutPanel(int32_t fieldWidth, int32_t fieldHeight) {
  const LAYOUT_SPACING spacing = ScaleSpacing(Style().layout);
  const int32_t rowWidth =
      int32_t{kFieldCount} * (fieldWidth + spacing.spacingX) - spacing.spacingX;
  panel_->SetLayoutManager(nullptr);
  panel_->SetWidth(spacing.startX + rowWidth);
  for (size_t i = 0; i < kFieldCount; ++i) {
    up_[i]->GetView()->SetSize(fieldWidth, ScaleY(kStepButtonHeight));
    fields_[i]->GetView()->SetSize(fieldWidth, fieldHeight);
    down_[i]->GetView()->SetSize(fieldWidth, ScaleY(kStepButtonHeight));
  }
  for (CPushButton* button : confirm_) {
    button->GetView()->SetSize((rowWidth - spacing.spacingX) / 2, fieldHeight);
  }
  layout_->SetSpacing(spacing);
  panel_->SetLayoutManager(layout_);
  panel_->SetHeight(layout_->GetExtent());
}

void CDateTimeEditor::SetText(WidgetValue value) {
  CTextControl::SetText(std::move(value));
  GetLabel()->SetText(ValueToText(GetValue(), GetTextStyle()));
  if (!open_) FitToLabel();
}

void CDateTimeEditor::UpdateStateColours() {
  if (open_) return;
  const SkColor colour = Style().text[GetLook()];
  ShowTextColour(GetLabel(), colour != 0 ? colour : Style().text.normal);
}

void CDateTimeEditor::Activate() {
  if (open_ || !GetValue().Time()) return;
  const Ref<CView> keepAlive = GetView();
  edited_ = *GetValue().Time();
  open_ = true;
  Notify(EventCode::PanelOpened);

  closedHeight_ = GetView()->GetHeight();
  GetSetButton()->SetTitle(GetString(StringId::Set));
  GetCancelButton()->SetTitle(GetString(StringId::Cancel));
  ShowFields();
  ShowPanel(std::max(closedHeight_, GetContentView()->GetY() + panel_->GetHeight()));
  InsertFocusItemsAfter(GetFieldViews());
  SelectField(0);
}

void CDateTimeEditor::Close() {
  if (!open_) return;
  const Ref<CView> keepAlive = GetView();
  open_ = false;
  ShowPanel(closedHeight_);
  GetUiSystem().SetFocus(GetView());
  RemoveFocusItemsAfter(GetFieldViews());
  Notify(EventCode::PanelClosed);
}

void CDateTimeEditor::ShowPanel(int32_t height) {
  GetContent()->SetVisible(!open_);
  panel_->SetVisible(open_);
  GetView()->SetHeight(height);
}

void CDateTimeEditor::Commit() {
  const Ref<CView> keepAlive = GetView();
  EFI_TIME time = GetValue().Time() ? *GetValue().Time() : edited_;
  StoreFields(edited_, time);
  SetText(time);
  Notify(EventCode::Activate, time);
  Close();
}

void CDateTimeEditor::Cancel() {
  const Ref<CView> keepAlive = GetView();
  Notify(EventCode::Activate);
  Close();
}

std::array<CView*, CDateTimeEditor::kFieldCount> CDateTimeEditor::GetFieldViews() const {
  return {fields_[0]->GetView(), fields_[1]->GetView(), fields_[2]->GetView()};
}

void CDateTimeEditor::ShowFields() {
  for (size_t i = 0; i < kFieldCount; ++i) fields_[i]->SetText(FormatField(edited_, i));
}

void CDateTimeEditor::SelectField(size_t field) {
  MarkField(field);
  GetUiSystem().SetFocus(fields_[field]->GetView());
}

void CDateTimeEditor::MarkField(size_t field) {
  selected_ = field;
  for (size_t i = 0; i < kFieldCount; ++i) {
    fields_[i]->GetView()->SetSelected(i == field);
    ShowTextColour(fields_[i], Style().text.normal);
  }
  ShowTextColour(fields_[field], Style().text.focus);
}

void CDateTimeEditor::Step(size_t field, bool up) {
  StepField(edited_, field, up);
  ShowFields();
}

bool CDateTimeEditor::OnKey(CONTROL_ACTION action) {
  if (!open_) return ActivateOnEnter(action);
  switch (action) {
    case ACTION_LEFT: SelectField((selected_ + kFieldCount - 1) % kFieldCount); break;
    case ACTION_RIGHT: SelectField((selected_ + 1) % kFieldCount); break;
    case ACTION_UP: Step(selected_, true); break;
    case ACTION_DOWN: Step(selected_, false); break;
    case ACTION_SELECT: Commit(); break;
    case ACTION_ABORT: Close(); break;
    default: return false;
  }
  return true;
}

void CDateTimeEditor::OnPressedElsewhere(const POINTER_INPUT& input) {
  if (IsActive() && input.hit != GetView() && !IsDescendantOf(input.hit, GetView())) Close();
}

std::u16string CDateEditor::FormatField(const EFI_TIME& time, size_t field) const {
  if (field == kYear) return FormatText(u"%04d", time.Year);
  return FormatText(u" %02d ", field == kDay ? time.Day : time.Month);
}

void CDateEditor::StepField(EFI_TIME& time, size_t field, bool up) const {
  if (field == kDay) time.Day = StepAround(time.Day, 1, GetDaysInMonth(time), up);
  if (field == kMonth) time.Month = StepAround(time.Month, 1, kMonths, up);
  if (field == kYear) time.Year = StepAround(time.Year, kFirstYear, kLastYear, up);
  // The clock would refuse 31 February.
  time.Day = std::min<unsigned>(time.Day, GetDaysInMonth(time));
}

void CDateEditor::StoreFields(const EFI_TIME& edited, EFI_TIME& value) const {
  value.Day = edited.Day;
  value.Month = edited.Month;
  value.Year = edited.Year;
}

std::u16string CTimeEditor::FormatField(const EFI_TIME& time, size_t field) const {
  return FormatText(kTimeFields[field].format, time.*kTimeFields[field].member);
}

void CTimeEditor::StepField(EFI_TIME& time, size_t field, bool up) const {
  uint8_t& number = time.*kTimeFields[field].member;
  number = StepAround(number, 0, kTimeFields[field].last, up);
}

void CTimeEditor::StoreFields(const EFI_TIME& edited, EFI_TIME& value) const {
  for (const TIME_FIELD& field : kTimeFields) value.*field.member = edited.*field.member;
}
