// Labels, the three kinds of button, and the toggle switch.

#include "engine/base/languages.h"
#include "gui/controls/image_button.h"
#include "gui/controls/picture.h"
#include "gui/controls/toggle_switch.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

using namespace sim::key;
using enum Attribute;
using enum EventCode;
using ButtonTest = ControlTest;

TEST_F(ButtonTest, ALabelGrowsWithItsTextBeyondItsFixedHeight) {
  auto* label = AddControl<CLabel>({20, 20, 120, 0}, Text(u"One"),
                                   {{AutoHeight, true}, {MarginY, 5}, {FixedHeight, 30}});
  // One line of text with its margins needs less than 30, so FixedHeight acts as a minimum here; a
  // longer text grows past it.
  EXPECT_EQ(label->GetView()->GetHeight(), 30);
  label->SetText(u"A text that takes up several lines");
  EXPECT_GT(label->GetView()->GetHeight(), 40);
  EXPECT_EQ(label->GetView()->GetBounds().bottom, label->GetContent()->GetBounds().bottom);

  Click(label->GetView());
  label->SetState(WidgetState::Disabled);
  Click(label->GetView());
  // One event from two clicks: the disabled label ignores the second.
  EXPECT_EQ(TakeCodes(), std::vector{LabelClicked});
  label->SetText(u"");
  // Without text the label collapses to nothing, and not even FixedHeight holds it open.
  EXPECT_EQ(label->GetView()->GetHeight(), 0);
}

TEST_F(ButtonTest, AMenuItemActivatesAndLeavesTabAlone) {
  auto* item = AddControl<CMenuItem>({20, 20, 200, 30}, Text(u"Item"));
  Click(item->GetView());
  Press(Enter);
  EXPECT_EQ(TakeCodes(), (std::vector{Activate, Activate}));
  // OnKey is called directly to see its result: false means that the item did not use the key,
  // which leaves it to the container to move the focus.
  EXPECT_FALSE(item->OnKey(ACTION_NEXT));
}

TEST_F(ButtonTest, APushButtonReportsInOrderAndNotWhileDisabled) {
  auto* button = AddControl<CPushButton>({20, 20, 130, 35}, Text(u"Ok"), {{NotifyPointer, true}});
  // Gives the focus somewhere to go when Down is pressed.
  AddTiles(page, 1, 10, 10);
  Click(button->GetView());
  // PointerLeft comes before Activate although the pointer is still on the button, and comes again
  // when the focus goes. A listener can't pair each one with a PointerEntered.
  EXPECT_EQ(TakeCodes(), (std::vector{PointerEntered, FocusGained, PointerLeft, Activate}));
  Press(Down);
  EXPECT_EQ(TakeCodes(), (std::vector{PointerLeft, FocusLost}));
  button->SetState(WidgetState::Disabled);
  // Registered again after the state change; from then on not even the pointer events are
  // reported.
  button->RegisterFocus();
  Click(button->GetView());
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ATabActivatesOnFocusAndStaysPaleWhileSelected) {
  auto* tab = AddControl<CPushButton>(
      {20, 20, 130, 35}, Text(u"Main"),
      {{ActivateOnFocus, true}, {FocusBackground, 0xFF112233}, {SelectedTextColour, 0xFF00FF00}});
  Click(tab->GetView());
  Click(tab->GetView());
  // The first click activates by giving the focus. The second finds the tab already focused and
  // adds nothing.
  EXPECT_EQ(TakeCodes(), std::vector{Activate});
  // The pale look belongs to a selected tab without the focus, so the focus has to go first.
  // SyncSelected then applies the view's flag to the colours.
  GetFocusList().RemoveFocus(tab->GetView());
  tab->GetView()->SetSelected(true);
  tab->SyncSelected();
  // The focus colour with its alpha lowered from 0xFF to 0x14.
  EXPECT_EQ(tab->GetView()->GetBackgroundColour(), 0x14112233u);
  EXPECT_EQ(tab->GetLabel()->GetView()->GetColour(), 0xFF00FF00);
}

TEST_F(ButtonTest, AButtonThatFitsItsTitleFollowsEachNewText) {
  auto* button = AddControl<CPushButton>({20, 20, 0, 30}, Text(u"Ok"),
                                         {{TitleAutoSize, true},
                                          {IconPlacement, IconPlacement::Left},
                                          {IconSize, 20},
                                          {Icon, SkinImage::StoppedFan}});
  // The long title comes first, so that the second round shows the button shrinking as well as
  // growing.
  for (const char16_t* text : {u"A much longer title", u"Short"}) {
    button->SetText(text);
    // The width is the icon's 20, the measured text and 9 more. The content begins 5 after the
    // icon, at 25, and the label must not wrap to a second line beyond the button's 30.
    EXPECT_EQ(button->GetView()->GetWidth(), 20 + button->GetLabel()->MeasureText(text) + 9);
    EXPECT_EQ(button->GetContent()->GetX(), 25);
    EXPECT_LE(button->GetLabel()->GetView()->GetHeight(), 30);
  }
}

TEST_F(ButtonTest, AnImageButtonTellsItsTwoCommandsApart) {
  constexpr uint64_t kOpen = 3;
  constexpr uint64_t kAction = 0;
  AddControl<CImageButton>({100, 100, 200, 30}, Text(u"Entry"));
  // The button ends at 300 and its last 22 pixels belong to the action icon: 277 is still the
  // title, 278 is the icon. A single click on the title or Enter activates nothing.
  Click(100 + 200 - 23, 115);
  Press(Enter);
  EXPECT_EQ(TakeActivations(), Numbers{});
  // In order: the icon gives kAction, F4 gives kOpen, Delete gives kAction, and a double click on
  // the title gives kOpen just once.
  Click(100 + 200 - 22, 115);
  Press(F4);
  Press(Delete);
  DoubleClick(120, 115);
  EXPECT_EQ(TakeActivations(), (Numbers{kAction, kOpen, kAction, kOpen}));
}

TEST_F(ButtonTest, ALatchedPictureButtonShowsItsFocusOverItsOnImage) {
  using enum SkinImage;
  auto* button = AddControl<CPictureButton>({20, 20, 120, 26}, {},
                                            {{Image, ToggleOff},
                                             {FocusImage, ToggleOffFocus},
                                             {HoverImage, ToggleOn},
                                             {HoverFocusImage, ToggleOnHover}});
  Focus(button);
  EXPECT_TRUE(Shows(button->GetImageView(), ToggleOffFocus));
  button->SetLatched(true);
  // Latching uses HoverImage as the picture for "on", and FocusImage moves to the overlay, so both
  // states can be seen together.
  EXPECT_TRUE(Shows(button->GetImageView(), ToggleOn));
  EXPECT_TRUE(Shows(button->GetOverlay(), ToggleOffFocus));
  Click(button->GetView());
  // With the pointer on it as well, HoverFocusImage shows both states in one picture, so the
  // overlay is taken away.
  EXPECT_TRUE(Shows(button->GetImageView(), ToggleOnHover));
  EXPECT_FALSE(button->GetOverlay()->IsImageShown());
  EXPECT_EQ(TakeCodes(), std::vector{Activate});
}

TEST_F(ButtonTest, TheHandShowsOnlyOverAClickableWidgetThatIsStillThere) {
  const CView* cursor = GetDesktop().GetCursor()->GetView();
  const auto addButton = [this](int32_t x, bool listened) {
    // Add is used instead of AddControl, which would listen to each button and so make it
    // clickable.
    auto* button = Add<CPushButton>(page, {x, 20, 130, 35}, {{Focusable, true}});
    if (listened) Listen(button);
    button->SetText(u"Ok");
    return button;
  };
  Hover(addButton(20, false)->GetView());
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorArrow));

  // Deleted by a key press, with the pointer resting on it.
  CPushButton* button = addButton(200, true);
  Hover(button->GetView());
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorHand));
  // The cursor has to change at once, without a pointer move, as the view it rested on is gone.
  page->GetContent()->RemoveChild(button->GetView());
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorArrow));

  // Forgotten, as when the page remakes the widgets under the pointer.
  button = addButton(400, true);
  Hover(button->GetView());
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorHand));
  GetUiSystem().ResetPointerHover();
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorArrow));
  // The hover was already forgotten, so this removal finds nothing to undo, and the new button in
  // the same place must be noticed afresh.
  page->GetContent()->RemoveChild(button->GetView());
  addButton(400, true);
  // Still within the button, but not at its centre (465, 37), where Hover left the pointer, so
  // this is a real move.
  MovePointer(470, 40);
  EXPECT_TRUE(Shows(cursor, SkinImage::CursorHand));
}

// A page sets a live widget's attributes again, whatever it shows at the time.
TEST_F(ButtonTest, AttributesSetAgainUnderThePointerAndTheFocusKeepTheRestingLook) {
  const Attributes kStateBackgrounds = {{HoverBackground, 0xFF203040},
                                        {FocusBackground, 0xFF405060},
                                        {HoverFocusBackground, 0xFF607080},
                                        {FocusTitleBackground, 0xFF8090A0}};
  auto* push = AddControl<CPushButton>({200, 100, 150, 30}, Text(u"Push"), kStateBackgrounds);
  auto* image = AddControl<CImageButton>({380, 100, 150, 30}, Text(u"Image"), kStateBackgrounds);
  const struct {
    CContainer* control;
    const CTextLabel* title;
  } kControls[] = {
      {AddControl<CLabel>({20, 100, 150, 30}, Text(u"Label"), kStateBackgrounds), nullptr},
      {push, push->GetLabel()},
      {image, image->GetLabel()},
      {AddControl<CEditBox>({560, 100, 150, 30}, Text(u"Edit"), kStateBackgrounds), nullptr},
  };
  // Takes the focus away from each control in turn.
  AddTiles(page, 1, 10, 10);
  for (const auto& [control, title] : kControls) {
    Hover(control->GetView());
    Focus(control);
    // Set while the hovered and focused colours are showing. If the control took the current
    // colour for its resting one, it would keep it after the pointer and the focus leave; without
    // a Background attribute the resting colour is 0.
    control->SetAttributes(kStateBackgrounds);
    MovePointer(500, 600);
    Focus(tiles.back());
    // The x position in the message tells which control failed.
    EXPECT_EQ(control->GetView()->GetBackgroundColour(), 0u) << control->GetView()->GetX();
    if (title) {
      EXPECT_EQ(title->GetView()->GetBackgroundColour(), 0u);
    }
  }
}

TEST_F(ButtonTest, AToggleAsksForTheOtherPositionAndMovesOnlyWhenTold) {
  auto* toggle =
      AddControl<CToggleSwitch>({100, 100, 120, 26}, {TextStyle::CheckBox, 1},
                                {{OnImage, SkinImage::ToggleOn}, {OffImage, SkinImage::ToggleOff}});
  // The switch spans 100 to 220 with its middle at 160. The left half is the current position, so
  // that click asks for nothing; the right half asks for 0.
  Click(120, 110);
  Click(200, 110);
  EXPECT_EQ(TakeActivations(), Numbers{0});
  // The click was just a request: the image stays until the listener answers with SetText.
  EXPECT_TRUE(Shows(toggle->GetContent(), SkinImage::ToggleOn));
  // It has no image for being hovered and focused, as it now is.
  toggle->SetText(0);
  EXPECT_TRUE(Shows(toggle->GetContent(), SkinImage::ToggleOff));
  Press(Enter);
  EXPECT_EQ(TakeActivations(), Numbers{1});
}

TEST_F(ButtonTest, AToggleNamesItsHalvesInTheLanguageOfTheLastValue) {
  auto* toggle = AddControl<CToggleSwitch>({100, 100, 120, 26}, {TextStyle::CheckBox, 1});
  EXPECT_EQ(toggle->GetLeftLabel()->GetText(), u"On");
  SetDisplayLanguage("fr-FR");
  // The names are looked up when a value is set, so the language has to be switched before this
  // call.
  toggle->SetText(0);
  EXPECT_EQ(toggle->GetLeftLabel()->GetText(), u"Oui");
  EXPECT_EQ(toggle->GetRightLabel()->GetText(), u"Non");
}

}  // namespace
