// The look that all pages share: flat and dark, amber for the focus, cyan for what the pointer is
// on. Lengths are design pixels.
#pragma once

#include <array>
#include <utility>

#include "gui/view/view.h"
#include "gui/widgets/widget_style.h"
#include "resources/skin_ids.h"

namespace theme {

// Surfaces, from the back to the front.
inline constexpr SkColor kCanvas = 0xFF121518;
inline constexpr SkColor kPanel = 0xFF1B1F24;
inline constexpr SkColor kRowHover = 0xFF1B2026;
inline constexpr SkColor kRowFocus = 0xFF272E36;
inline constexpr SkColor kField = 0xFF2A3038;
inline constexpr SkColor kFieldHover = 0xFF38404A;
inline constexpr SkColor kRule = 0xFF343B44;
inline constexpr SkColor kPopupBand = 0xFF2B2C2D;
inline constexpr SkColor kPopupWell = 0xFF1F2021;  // a list or a field on the band
inline constexpr SkColor kPopupButton = 0xFF43464A;
inline constexpr SkColor kPopupButtonHover = 0xFF565A5F;

inline constexpr SkColor kText = 0xFFE9ECEF;
inline constexpr SkColor kMutedText = 0xFF9BA4AE;
inline constexpr SkColor kDisabledText = 0xFF636B74;
inline constexpr SkColor kTextOnAmber = 0xFF15171A;
inline constexpr SkColor kAmber = kAccentColour;
inline constexpr SkColor kBrightAmber = 0xFFFFCC33;
inline constexpr SkColor kCyan = 0xFF1CECFE;

inline constexpr int kTitleSize = 18;
inline constexpr int kBodySize = 16;
inline constexpr int kSmallSize = 14;
inline constexpr int kCaptionSize = 13;

// Between the screen's edge and the content.
inline constexpr int kMargin = 20;

template <typename T, size_t N, size_t M, typename... Rest>
constexpr auto Join(const std::array<T, N>& first, const std::array<T, M>& second,
                    const Rest&... rest) {
  const auto both = [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<T, N + M>{(I < N ? first[I] : second[I - N])...};
  }
  (std::make_index_sequence<N + M>());
  if constexpr (sizeof...(rest) == 0) {
    return both;
  } else {
    return Join(both, rest...);
  }
}

// A style with more attributes: `constexpr auto kBig = Extend(kBody, {{Attribute::TextSize, 20}});`
template <size_t N, size_t M>
constexpr auto Extend(const std::array<GUI_ATTRIBUTE, N>& base, const GUI_ATTRIBUTE (&more)[M]) {
  return Join(base, std::to_array(more));
}

constexpr auto Fill(SkColor colour) {
  return std::to_array<GUI_ATTRIBUTE>({{Attribute::Background, colour}});
}

constexpr auto Picture(SkinImage image) {
  return std::to_array<GUI_ATTRIBUTE>({{Attribute::Image, image}});
}

// A label that grows with its text.
constexpr auto Paragraph(int size, SkColor colour) {
  return std::to_array<GUI_ATTRIBUTE>({{Attribute::TextSize, size},
                                       {Attribute::TextColour, colour},
                                       {Attribute::DisabledTextColour, kDisabledText},
                                       {Attribute::AutoHeight, true}});
}

// A label of its frame's height, with the text in the middle of it.
constexpr auto Line(int size, SkColor colour, Alignment alignment = Alignment::Start) {
  return std::to_array<GUI_ATTRIBUTE>({{Attribute::TextSize, size},
                                       {Attribute::TextColour, colour},
                                       {Attribute::DisabledTextColour, kDisabledText},
                                       {Attribute::TextAlignX, alignment},
                                       {Attribute::TextAlignY, Alignment::Centre}});
}

// For pages and pictures.
inline constexpr auto kCanvasFill = Fill(kCanvas);
inline constexpr auto kPanelFill = Fill(kPanel);
inline constexpr auto kRuleFill = Fill(kRule);

inline constexpr auto kTitle = Paragraph(kTitleSize, kAmber);
inline constexpr auto kHeading = Line(kTitleSize, kAmber);
inline constexpr auto kBody = Paragraph(kBodySize, kText);
inline constexpr auto kSmall = Paragraph(kSmallSize, kText);
inline constexpr auto kHint = Paragraph(kSmallSize, kMutedText);

// The two pictures behind a popup: over the whole screen, and across it.
inline constexpr auto kDimmer = Extend(Fill(kColorBlack), {{Attribute::Alpha, 70}});
inline constexpr auto kBand = Fill(kPopupBand);
// For a shape on the band.
inline constexpr auto kPopupRule =
    std::to_array<GUI_ATTRIBUTE>({{Attribute::TextColour, kPopupButton}});

// "Ok", "Cancel" and the like. Its frame gives the size, usually 130 x 35.
inline constexpr auto kButton = std::to_array<GUI_ATTRIBUTE>({
    {Attribute::TextSize, kBodySize},
    {Attribute::TextAlignX, Alignment::Centre},
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TextColour, kText},
    {Attribute::HoverTextColour, kCyan},
    {Attribute::FocusTextColour, kTextOnAmber},
    {Attribute::HoverFocusTextColour, kTextOnAmber},
    {Attribute::DisabledTextColour, kDisabledText},
    {Attribute::Background, kPopupButton},
    {Attribute::HoverBackground, kPopupButtonHover},
    {Attribute::FocusBackground, kAmber},
    {Attribute::HoverFocusBackground, kBrightAmber},
    {Attribute::DisabledBackground, kField},
});

// A button that is only its text.
inline constexpr auto kLink = std::to_array<GUI_ATTRIBUTE>({
    {Attribute::TextAlignY, Alignment::Centre},
    {Attribute::TextColour, kText},
    {Attribute::HoverTextColour, kCyan},
    {Attribute::FocusTextColour, kAmber},
    {Attribute::HoverFocusTextColour, kBrightAmber},
    {Attribute::DisabledTextColour, kDisabledText},
});

// A button of the top or the bottom bar, as wide as its text. Its frame gives the height.
inline constexpr auto kBarButton = Extend(kLink, {{Attribute::TextSize, kSmallSize},
                                                  {Attribute::TitleAutoSize, true},
                                                  {Attribute::TitleWidth, 240},
                                                  {Attribute::NotifyPointer, true}});

constexpr auto IconButton(SkinImage icon, SkinImage hotIcon) {
  return Extend(kBarButton, {{Attribute::IconPlacement, IconPlacement::Left},
                             {Attribute::IconSize, 18},
                             {Attribute::Icon, icon},
                             {Attribute::DisabledIcon, icon},
                             {Attribute::FocusIcon, hotIcon},
                             {Attribute::HoverIcon, hotIcon},
                             {Attribute::HoverFocusIcon, hotIcon}});
}

inline constexpr auto kListRows = std::to_array<GUI_ATTRIBUTE>({
    {Attribute::TextSize, kBodySize},
    {Attribute::RowTextColour, kText},
    {Attribute::RowHoverTextColour, kCyan},
    {Attribute::RowFocusTextColour, kTextOnAmber},
    {Attribute::RowHoverFocusTextColour, kTextOnAmber},
    {Attribute::RowHoverBackground, kFieldHover},
    {Attribute::RowFocusBackground, kAmber},
    {Attribute::RowHoverFocusBackground, kBrightAmber},
});

inline constexpr auto kListBox = Extend(kListRows, {{Attribute::DrawShadow, false},
                                                    {Attribute::FillColour, kPopupWell},
                                                    {Attribute::FocusFillColour, kPopupWell},
                                                    {Attribute::BorderColour, kPopupButton}});

inline constexpr auto kEditBox = std::to_array<GUI_ATTRIBUTE>({
    {Attribute::TextSize, kBodySize},
    {Attribute::TextX, 12},
    {Attribute::TextColour, kText},
    {Attribute::HoverTextColour, kText},
    {Attribute::FocusTextColour, kText},
    {Attribute::HoverFocusTextColour, kText},
    {Attribute::DisabledTextColour, kDisabledText},
    {Attribute::DrawShadow, false},
    {Attribute::FillColour, kField},
    {Attribute::HoverFillColour, kFieldHover},
    {Attribute::FocusFillColour, kCanvas},
    {Attribute::HoverFocusFillColour, kCanvas},
    {Attribute::DisabledFillColour, kPanel},
    {Attribute::BorderColour, kRule},
    {Attribute::HoverBorderColour, kCyan},
    {Attribute::FocusBorderColour, kAmber},
    {Attribute::HoverFocusBorderColour, kBrightAmber},
    {Attribute::DisabledBorderColour, kPanel},
});

inline constexpr auto kComboBox =
    Extend(kEditBox, {{Attribute::TextAlignX, Alignment::Centre},
                      {Attribute::DropButtonWidth, 24},
                      {Attribute::DropButtonHeight, 24},
                      {Attribute::ListTextColour, kText},
                      {Attribute::ListFocusTextColour, kTextOnAmber},
                      {Attribute::ListFocusBackground, kAmber},
                      {Attribute::ListHoverTextColour, kCyan},
                      {Attribute::ListHoverBackground, kFieldHover},
                      {Attribute::RowHoverFocusTextColour, kTextOnAmber},
                      {Attribute::RowHoverFocusBackground, kBrightAmber}});

inline constexpr auto kClock = Extend(kLink, {{Attribute::TextSize, kBodySize},
                                              {Attribute::Icon, SkinImage::ClockSettings},
                                              {Attribute::FocusIcon, SkinImage::ClockSettingsHot},
                                              {Attribute::HoverIcon, SkinImage::ClockSettingsHot}});

}  // namespace theme
