#include "pages/flash/update_dialog.h"

#include <optional>

#include "pages/model/node_layout.h"
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "pages/model/run_state.h"
#include "pages/popups/popup_frame.h"
#include "pages/theme/theme.h"

namespace {

using enum WidgetKind;

enum class Row { Decoration, Title, Prompt, Choice, Next };

constexpr int16_t kBandHeight = 340;
constexpr NODE_FRAME kStrip = {272, 352, 480, 115};
constexpr int16_t kChoiceMargin = 8;
constexpr int16_t kChoiceHeight = 84;

struct DIALOG_STATE {
  NodeRef page;
  std::span<const DIALOG_CHOICE> choices;
  std::vector<NodeRef> buttons;
  std::optional<size_t> chosen;
};

DIALOG_STATE& State() { return RunState<DIALOG_STATE>(); }

// The hot keys of setup would lead away from Brisk Flash.
void KeepKeys(GUI_NODE&, WIDGET_EVENT& event) { event.handled = event.code == EventCode::Key; }

constexpr auto kTitle = theme::Paragraph(theme::kTitleSize, theme::kCyan);
constexpr auto kRule = theme::Fill(theme::kPopupButton);
constexpr auto kDivider = theme::Picture(SkinImage::ChoiceDivider);
constexpr auto kChoice =
    theme::Extend(theme::kLink, {{Attribute::TextSize, theme::kSmallSize},
                                 {Attribute::IconPlacement, IconPlacement::Above},
                                 {Attribute::IconSize, 64},
                                 {Attribute::HoverBackground, theme::kPopupButton},
                                 {Attribute::FocusBackground, theme::kPopupButton},
                                 {Attribute::HoverFocusBackground, theme::kPopupButtonHover}});

constexpr GUI_PAGE_ROW kFrameRows[] = {
    {Row::Title, {}, Label, {272, 245, 480, 26}, kTitle},
    {Row::Prompt, {}, Label, {272, 279, 480, 42}, theme::kBody},
    {Row::Decoration, {}, Picture, {272, 326, 480, 1}, kRule},
};

void SetChoiceLook(size_t index, bool chosen) {
  const DIALOG_CHOICE& choice = State().choices[index];
  GUI_NODE& button = *State().buttons[index];
  SetNodeAttribute(button, Attribute::Icon, chosen ? choice.chosenIcon : choice.icon);
  for (const Attribute hot :
       {Attribute::FocusIcon, Attribute::HoverIcon, Attribute::HoverFocusIcon}) {
    SetNodeAttribute(button, hot, chosen ? choice.chosenIcon : choice.hotIcon);
  }
  SetNodeAttribute(button, Attribute::TextColour, chosen ? theme::kAmber : theme::kText);
  SetNodeAttribute(button, Attribute::FocusTextColour, chosen ? theme::kAmber : theme::kText);
  // Only a new text lays the icon and the title out again.
  SetNodeText(&button, choice.text);
}

void ProceedWithChoice() {
  if (const std::optional<size_t> chosen = State().chosen) State().choices[*chosen].proceed();
}

void OnChoicePressed(size_t index) {
  DIALOG_STATE& state = State();
  if (state.chosen == index) return ProceedWithChoice();
  if (state.chosen) SetChoiceLook(*state.chosen, false);
  state.chosen = index;
  SetChoiceLook(index, true);
}

}  // namespace

GUI_NODE& BuildUpdateDialog(StringId title, StringId prompt) {
  CloseUpdateDialog();
  GUI_NODE& page = *BuildBandPopup(kBandHeight, kFrameRows);
  page.behaviour = {.onAbort = CloseUpdateDialog, .onEvent = KeepKeys};
  State().page = &page;
  FindChildNode(&page, Row::Title)->stringId = title;
  FindChildNode(&page, Row::Prompt)->stringId = prompt;
  return page;
}

GUI_NODE& AppendChoices(GUI_NODE& dialog, std::span<const DIALOG_CHOICE> choices, NODE_FRAME next) {
  State().choices = choices;
  const int cell = kStrip.width / static_cast<int>(choices.size());
  const auto width = static_cast<int16_t>(cell - 2 * kChoiceMargin);
  for (size_t i = 0; i < choices.size(); ++i) {
    const auto left = static_cast<int16_t>(kStrip.x + i * cell);
    if (i > 0) {
      const NODE_FRAME frame{static_cast<int16_t>(left - 2), kStrip.y, 4, kStrip.height};
      AppendChildNode(dialog, {Row::Decoration, {}, Picture, frame, kDivider});
    }
    const NODE_FRAME frame{static_cast<int16_t>(left + kChoiceMargin),
                           kStrip.y + (kStrip.height - kChoiceHeight) / 2, width, kChoiceHeight};
    GUI_NODE& button =
        AppendChildNode(dialog, {Row::Choice, {}, PushButton, frame, kChoice, choices[i].text});
    SetNodeAttribute(button, Attribute::TitleWidth, width);
    button.behaviour.onActivate = [i] { OnChoicePressed(i); };
    State().buttons.emplace_back(&button);
    SetChoiceLook(i, false);
  }
  AppendChildNode(dialog, {Row::Next,
                           {},
                           PushButton,
                           next,
                           theme::kButton,
                           StringId::UpdateNext,
                           {.onActivate = ProceedWithChoice}});
  return *State().buttons.front();
}

void CloseUpdateDialog() {
  FreeNodeTree(std::exchange(State(), {}).page);
  ReturnToFormPage();
}
