#include "gui/controls/clock_display.h"

#include "gui/widgets/value_text.h"
#include "platform/uefi/services.h"
#include "post/text/controls/calendar.h"

namespace {

// Design pixels. The date stands above the weekday, then come the time and the icon.
constexpr int32_t kSmallTextSize = 12;
constexpr int32_t kSmallWidth = 70;
constexpr int32_t kSmallHeight = 15;
constexpr int32_t kDateDrop = 4;
constexpr int32_t kTimeTextSize = 32;
constexpr int32_t kTimeWidth = 82;
constexpr int32_t kTimeHeight = 36;
constexpr int32_t kTimeRise = 2;
constexpr int32_t kIconSize = 18;

CTextLabel* CreateClockLabel(CView* parent, int32_t textSize, int32_t width, int32_t height) {
  auto* label = Create<CTextLabel>(parent);
  KeepToOneLine(label);
  label->SetTextSize(ScaleY(textSize));
  label->GetView()->SetSize(ScaleX(width), ScaleY(height));
  label->GetView()->SetColour(kColorWhite);
  return label;
}

void CentreOn(const CTextLabel* label, int32_t y) {
  label->GetView()->SetY(y - label->GetView()->GetHeight() / 2);
}

void ShowIfChanged(CTextLabel* label, const std::u16string& text) {
  if (text != label->GetText()) label->SetText(text);
}

}  // namespace

CClock::CClock(CView* parent)
    : CControl(parent),
      icon_(Create<CPushButton>(GetContentView())),
      date_(CreateClockLabel(GetContentView(), kSmallTextSize, kSmallWidth, kSmallHeight)),
      time_(CreateClockLabel(GetContentView(), kTimeTextSize, kTimeWidth, kTimeHeight)),
      weekday_(CreateClockLabel(GetContentView(), kSmallTextSize, kSmallWidth, kSmallHeight)),
      timer_(GetTimerManager().AddCallbackTimer(this, 1)) {
  time_->GetView()->SetX(ScaleX(kSmallWidth));
  icon_->GetView()->SetX(ScaleX(kSmallWidth + kTimeWidth));
  icon_->GetView()->SetSize(ScaleX(kIconSize), ScaleY(kIconSize));
  icon_->MakePartOf([this] { Activate(); });
  SetFocusable(true);
}

CClock::~CClock() { GetTimerManager().RemoveTimer(timer_); }

void CClock::SetAttributes(AttributeList list) {
  CControl::SetAttributes(list);
  for (CTextLabel* label : {date_, time_, weekday_}) label->SetFont(Style().font);
  const int32_t height = GetView()->GetHeight();
  CentreOn(date_, height / 4 + ScaleY(kDateDrop));
  CentreOn(time_, height / 2 - ScaleY(kTimeRise));
  CentreOn(weekday_, height / 4 + height / 2);
  OnTick();
}

void CClock::OnTick() {
  EFI_TIME now{};
  if (!GetView() || IsError(gRT->GetTime(&now, nullptr))) return;
  ShowIfChanged(date_, ValueToText(now, TextStyle::Date));
  ShowIfChanged(time_, ValueToText(now, TextStyle::ShortTime));
  ShowIfChanged(weekday_, GetWeekdayName(now));
}

void CClock::SetState(WidgetState state) {
  icon_->SetState(state);
  CControl::SetState(state);
}

void CClock::UpdateStateColours() {
  const Look look = IsHovered() ? Look::Hover : IsFocused() ? Look::Focus : Look::Normal;
  for (const CTextLabel* label : {date_, time_, weekday_})
    ShowTextColour(label, Style().text[look]);
  if (!Style().icons[look].ShowOn(icon_->GetView())) Style().icons.normal.ShowOn(icon_->GetView());
}

void CClock::Activate() { Report(EventCode::Activate); }

void CClock::OnClick(const POINTER_INPUT& /*input*/) {
  if (IsActive()) Activate();
}

void CClock::OnMouseEnter(const POINTER_INPUT& input) { BeginSharedHover(input); }

void CClock::OnMouseLeave(const POINTER_INPUT& input) { EndSharedHover(input); }
