#include "pages/brisk/tuning_panel.h"

#include "gui/controls/picture.h"
#include "pages/brisk/brisk_mode.h"
#include "pages/brisk/brisk_style.h"
#include "pages/hardware/board_info.h"
#include "pages/hardware/processor.h"
#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"

namespace {

using namespace brisk;
using enum PerformanceMode;

constexpr struct {
  StringId caption;
  SkColor colour;
  SkinImage levels;
  SkinImage dial;
} kModeLooks[kPerformanceModeCount] = {
    {StringId::PowerSaving, 0xFF6CE55A, SkinImage::LevelsPowerSaving, SkinImage::ModePowerSaving},
    {StringId::NormalMode, kColorWhite, SkinImage::LevelsNormal, SkinImage::ModeNormal},
    {StringId::OptimalMode, 0xFFFF0037, SkinImage::LevelsOptimal, SkinImage::ModeOptimal},
    {StringId::CustomizedMode, theme::kCyan, SkinImage::LevelsCustomized,
     SkinImage::ModeCustomized},
};

enum class Row { Panel, Levels, Dial, Heading, Advice, Level, Caption, Previous, Next };

PerformanceMode gBriskPerformanceMode = Normal;

// Boards of these types, and one processor, cannot lower their power.
bool OffersPowerSaving() {
  constexpr uint8_t kFirstType = 3;
  constexpr uint8_t kLastType = 5;
  const uint8_t type = ReadHwRegister().value_or(0);
  return (type < kFirstType || type > kLastType) && !IsAmdFamily17Model08();
}

void ShowModeImage(Row row, SkinImage image, bool slide) {
  GUI_NODE& node = *FindChildNode(gBriskModeRoot, row);
  auto* switcher = node.WidgetAs<CImageSwitcher>();
  if (!switcher) return SetNodeAttribute(node, Attribute::Image, image);
  switcher->SetImageId(static_cast<uint16_t>(image));
  if (slide) switcher->StartTransition();
}

void ShowBriskPerformanceMode(PerformanceMode mode) {
  const bool changed = std::exchange(gBriskPerformanceMode, mode) != mode;
  const auto& look = kModeLooks[static_cast<size_t>(mode)];
  GUI_NODE& caption = *FindChildNode(gBriskModeRoot, Row::Caption);
  for (const Attribute colour : {Attribute::TextColour, Attribute::FocusTextColour,
                                 Attribute::HoverTextColour, Attribute::HoverFocusTextColour}) {
    SetNodeAttribute(caption, colour, look.colour);
  }
  SetNodeText(&caption, look.caption);
  ShowModeImage(Row::Levels, look.levels, changed);
  ShowModeImage(Row::Dial, look.dial, changed);
}

// Neither direction ever leads to Customized.
void OnBriskPerformanceModePrevious() {
  const PerformanceMode mode = gBriskPerformanceMode;
  const bool toPowerSaving = mode == Normal && OffersPowerSaving();
  ShowBriskPerformanceMode(mode == Optimal ? Normal : toPowerSaving ? PowerSaving : Optimal);
}

void SelectNextBriskPerformanceMode() {
  const PerformanceMode mode = gBriskPerformanceMode;
  const bool toPowerSaving = mode >= Optimal && OffersPowerSaving();
  ShowBriskPerformanceMode(mode == Normal ? Optimal : toPowerSaving ? PowerSaving : Normal);
}

constexpr auto Arrow(SkinImage normal, SkinImage focus, SkinImage hover) {
  return theme::Extend(theme::Picture(normal), {{Attribute::FocusImage, focus},
                                                {Attribute::HoverImage, hover},
                                                {Attribute::NotifyWhenNotFocusable, true}});
}

constexpr auto kPrevious =
    Arrow(SkinImage::ModePrevious, SkinImage::ModePreviousFocus, SkinImage::ModePreviousHover);
constexpr auto kNext =
    Arrow(SkinImage::ModeNext, SkinImage::ModeNextFocus, SkinImage::ModeNextHover);
constexpr auto kLevel = theme::Paragraph(11, theme::kMutedText);

// The text has the mode's colour, so a frame shows the focus.
constexpr GUI_ATTRIBUTE kCaption[] = {
    {Attribute::TextSize, theme::kSmallSize},
    {Attribute::TextAlignX, Alignment::Centre},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::DrawBorder, true},
    {Attribute::BorderColour, theme::kRule},
    {Attribute::HoverBorderColour, theme::kCyan},
    {Attribute::FocusBorderColour, theme::kAmber},
    {Attribute::HoverFocusBorderColour, theme::kBrightAmber},
};

constexpr ROW_BEHAVIOUR kNextMode = Runs(SelectNextBriskPerformanceMode);

constexpr GUI_PAGE_ROW kRows[] = {
    {Row::Panel, {}, WidgetKind::Page, {0, 0, 297, 228}},
    {Row::Levels, Row::Panel, WidgetKind::ImageSwitcher, {11, 112, 50, 50}, {}, {}, kNextMode},
    {Row::Dial, Row::Panel, WidgetKind::ImageSwitcher, {100, 100, 90, 80}, {}, {}, kNextMode},
    {Row::Heading, Row::Panel, WidgetKind::Label, {13, 10, 270}, kHeading, StringId::SystemTuning},
    {Row::Advice,
     Row::Panel,
     WidgetKind::Label,
     {13, 32, 270},
     kAdvice,
     StringId::SystemTuningHelp},
    {Row::Level, Row::Panel, WidgetKind::Label, {14, 98, 86}, kLevel, StringId::QuietLevel},
    {Row::Level, Row::Panel, WidgetKind::Label, {14, 120, 86}, kLevel, StringId::PerformanceLevel},
    {Row::Level, Row::Panel, WidgetKind::Label, {14, 142, 86}, kLevel, StringId::EnergySavingLevel},
    {Row::Caption, Row::Panel, WidgetKind::PushButton, {80, 188, 130, 28}, kCaption, {}, kNextMode},
    {Row::Previous,
     Row::Panel,
     WidgetKind::PushButton,
     {55, 190, 25, 25},
     kPrevious,
     {},
     {.onActivate = OnBriskPerformanceModePrevious, .unfocusable = true}},
    {Row::Next,
     Row::Panel,
     WidgetKind::PushButton,
     {210, 190, 25, 25},
     kNext,
     {},
     {.onActivate = SelectNextBriskPerformanceMode, .unfocusable = true}},
};

}  // namespace

GUI_NODE& AppendTuningPanel(GUI_NODE& column) { return AppendRows(column, kRows); }

void LoadBriskPerformanceMode() {
  RefreshBriskPerformanceMode();
  ShowBriskPerformanceMode(std::min(gBoardInfo.GetPerformanceMode(), Customized));
}

void CommitBriskPerformanceMode() { gBoardInfo.SetPerformanceMode(gBriskPerformanceMode); }
