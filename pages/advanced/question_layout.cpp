// How the rows of a form look. A row is a prompt and a value in two columns:
//
//   | 30 | prompt 392 | 12 | value 330 | 12 | scroll bar 16 |
#include <tuple>

#include "pages/advanced/form_pages.h"
#include "pages/questions/question_rows.h"
#include "pages/theme/theme.h"

namespace {

using enum QuestionLayout;
using A = Attribute;

constexpr int kRowWidth = kQuestionListWidth - 16;
constexpr int kIndent = 30;
constexpr int kColumnGap = 12;
constexpr int kPromptWidth = 392;
constexpr int kValueWidth = 330;
constexpr int kFullWidth = kPromptWidth + kColumnGap + kValueWidth;
constexpr int kLineHeight = 32;
constexpr int kBoxTextTop = 6;
// A plain value starts where the text inside a box does.
constexpr int kBoxTextInset = 12;
constexpr int kArrowWidth = 16;
constexpr int kArrowGap = 4;
constexpr int kTimingWidth = 50;
constexpr int kVoltageWidth = 80;

constexpr auto RowStyle(int indent, int gap) {
  return std::to_array<GUI_ATTRIBUTE>({{A::Width, kRowWidth},
                                       {A::AutoHeight, true},
                                       {A::StartX, indent},
                                       {A::StartY, 3},
                                       {A::SpacingX, gap},
                                       {A::FocusBackground, theme::kRowFocus},
                                       {A::HoverBackground, theme::kRowHover}});
}

constexpr auto TextStyleOf(int width, SkColor colour) {
  return theme::Extend(theme::Paragraph(theme::kBodySize, colour), {{A::Width, width}});
}

// Its first line is level with the text in the box beside it.
constexpr auto LabelStyle(int width) {
  return theme::Extend(TextStyleOf(width, theme::kText), {{A::MarginY, kBoxTextTop}});
}

template <size_t N>
constexpr auto Sized(const std::array<GUI_ATTRIBUTE, N>& style, int width) {
  return theme::Extend(style, {{A::Width, width}, {A::Height, kLineHeight}});
}

constexpr auto kReadingStyle = std::to_array<GUI_ATTRIBUTE>({{A::TextSize, theme::kSmallSize}});
constexpr auto kButtonStyle = theme::Extend(theme::kLink, {{A::TextSize, theme::kBodySize}});
constexpr auto kEditorStyle =
    theme::Extend(kButtonStyle, {{A::TextX, kBoxTextInset}, {A::AutoHeight, true}});
constexpr auto kSeparatorStyle = std::to_array<GUI_ATTRIBUTE>(
    {{A::Width, kFullWidth}, {A::Height, 8}, {A::TextColour, theme::kPanel}});
constexpr auto kToggleStyle =
    std::to_array<GUI_ATTRIBUTE>({{A::TextColour, theme::kText},
                                  {A::HoverTextColour, theme::kText},
                                  {A::FocusTextColour, theme::kText},
                                  {A::HoverFocusTextColour, theme::kText},
                                  {A::DisabledTextColour, theme::kDisabledText},
                                  {A::Width, 120},
                                  {A::Height, 26},
                                  {A::MarginX, 2},
                                  {A::MarginY, 3}});
constexpr auto kChoiceStyle = theme::Extend(theme::kComboBox, {{A::TextPaddingRight, 16}});

template <size_t N>
constexpr auto For(QuestionLayout id, const std::array<GUI_ATTRIBUTE, N>& style) {
  return std::apply(
      [id](const auto&... attribute) {
        return std::array{GUI_LAYOUT_ATTRIBUTE{id, attribute.id, attribute.value}...};
      },
      style);
}

constexpr auto kTable = theme::Join(
    For(Row, RowStyle(kIndent, kColumnGap)), For(TextRow, RowStyle(kIndent, kColumnGap)),
    For(DateTimeRow, RowStyle(kIndent, kColumnGap)),
    For(SubmenuRow, RowStyle(kIndent - kArrowWidth - kArrowGap, kArrowGap)),
    For(SubmenuArrow, Sized(theme::Picture(SkinImage::SubmenuArrow), kArrowWidth)),
    For(Separator, kSeparatorStyle),
    For(ButtonPrompt, Sized(kButtonStyle, kFullWidth - 2 * kColumnGap)),
    For(ActionValue, LabelStyle(kColumnGap)), For(Prompt, LabelStyle(kPromptWidth)),
    For(CheckBoxPrompt, LabelStyle(kPromptWidth)), For(OneOfPrompt, LabelStyle(kPromptWidth)),
    For(SubtitlePrompt, TextStyleOf(kFullWidth, theme::kCyan)),
    For(TextPrompt, TextStyleOf(kPromptWidth + kBoxTextInset, theme::kMutedText)),
    For(TextValue, TextStyleOf(kValueWidth - kBoxTextInset, theme::kText)),
    For(CheckBoxValue, kToggleStyle), For(OneOfValue, Sized(kChoiceStyle, kValueWidth)),
    For(EditValue, Sized(theme::kEditBox, kValueWidth)),
    For(DateValue, Sized(kEditorStyle, kValueWidth)),
    For(TimeValue, Sized(kEditorStyle, kValueWidth)),
    For(ModuleSubtitlePrompt, TextStyleOf(kFullWidth, theme::kCyan)),
    For(ModuleTextPrompt, TextStyleOf(kValueWidth, theme::kMutedText)),
    For(ModuleTextValue, TextStyleOf(kPromptWidth, theme::kText)),
    For(DramTimingPrompt, LabelStyle(kPromptWidth - 2 * (kTimingWidth + kColumnGap))),
    For(DramChannelA, Sized(kReadingStyle, kTimingWidth)),
    For(DramChannelB, Sized(kReadingStyle, kTimingWidth)),
    For(DramVoltagePrompt, LabelStyle(kPromptWidth - kVoltageWidth - kColumnGap)),
    For(DramVoltage, Sized(kReadingStyle, kVoltageWidth)));

}  // namespace

constexpr LayoutTable kQuestionLayout = kTable;
