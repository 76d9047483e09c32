// Every control in every look on one screen, saved at rest and in the middle of some use.

#include "gui/controls/animated_image.h"
#include "gui/controls/clock_display.h"
#include "gui/controls/date_time_editor.h"
#include "gui/controls/gauge.h"
#include "gui/controls/image_button.h"
#include "gui/controls/picture.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/toggle_switch.h"
#include "pages/theme/theme.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using enum Attribute;

// A fixed moment for the clock and the editors, so that the saved pictures do not depend on when
// they are made. The fields left out are zero.
constexpr EFI_TIME kMorning = {.Year = 2019, .Month = 3, .Day = 7, .Hour = 9, .Minute = 5};
// Controls are up to 180 wide, which leaves a gap of 20. The fifth column starts at 820 and ends
// by 1000.
constexpr int32_t kColumnWidth = 200;

class ControlGallery : public ControlTest {
 protected:
  // Puts the style in front of the additions. AddControl puts its defaults in front of both, so
  // the order runs from general to particular.
  static Attributes With(AttributeList style, Attributes more = {}) {
    more.insert(more.begin(), style.begin(), style.end());
    return more;
  }

  // One control for each look, side by side. Only one could really be focused and one hovered.
  template <typename T>
  void AddLooks(int32_t width, int32_t height, const CONTENT& content, const Attributes& style) {
    std::vector<sim::Frame> pictures;
    for (const Look look :
         {Look::Normal, Look::Focus, Look::Hover, Look::HoverFocus, Look::Disabled}) {
      // The number of pictures taken so far is also the column: 20 for the first look, 820 for the
      // fifth.
      const int32_t x = 20 + kColumnWidth * static_cast<int32_t>(pictures.size());
      CContainer* control = AddControl<T>({x, y_, width, height}, content, style);
      // The handlers are called directly, since really moving the focus or the pointer would take
      // the look away from the control before. HoverFocus gets both calls, the focus first.
      if (look == Look::Focus || look == Look::HoverFocus) control->OnFocus();
      if (look == Look::Hover || look == Look::HoverFocus) control->OnMouseEnter({});
      if (look == Look::Disabled) control->SetState(WidgetState::Disabled);
      pictures.push_back(Capture(control->GetView()));
    }
    // Indexes 0 and 1 are Normal and Focus, so this check depends on the order of the looks above.
    EXPECT_NE(pictures[0], pictures[1]) << "the focus does not show in the row at y " << y_;
    y_ += height + 12;
  }

  void AddButtonLooks() {
    using enum SkinImage;
    const Attributes icons = {
        {IconSize, 22},        {Icon, StoppedFan},         {FocusIcon, SlowFan1},
        {HoverIcon, SlowFan1}, {DisabledIcon, StoppedFan}, {HoverFocusIcon, SlowFan1},
        {TitleAutoSize, true}};
    const Attributes iconLink = With(theme::kLink, icons);
    AddLooks<CPushButton>(130, 35, Text(u"Push button"), With(theme::kButton));
    // Above needs the greater height, because the icon of 22 and the title are stacked. The width
    // is 0 as TitleAutoSize makes the button fit its title.
    for (const auto place : {IconPlacement::Left, IconPlacement::Right, IconPlacement::Above}) {
      AddLooks<CPushButton>(0, place == IconPlacement::Above ? 46 : 26, Text(u"With icon"),
                            With(iconLink, {{IconPlacement, place}, {TitleWidth, 130}}));
    }
    AddLooks<CImageButton>(180, 28, Text(u"Image button"),
                           With(theme::kLink, {{TextX, 8},
                                               {Background, theme::kField},
                                               {ActionIcon, TreeAdd},
                                               {HotActionIcon, TreeAddHot}}));
    AddLooks<CPictureButton>(
        84, 26, {},
        {{Image, EditorButton}, {FocusImage, EditorButtonHot}, {HoverImage, EditorButtonHot}});
  }

  // Top of the next row. Each AddLooks moves it down by the row's height and 12: after a first row
  // of 24 it goes from 16 to 52.
  int32_t y_ = 16;
};

TEST_F(ControlGallery, Looks) {
  // Set before the clocks are made, so that they start out with this time.
  machine.rtc.Set(kMorning);
  const Attributes link = With(theme::kLink);
  const Attributes clockIcon = {{Icon, SkinImage::StoppedFan}, {HoverIcon, SkinImage::SlowFan1}};
  AddLooks<CLabel>(180, 24, Text(u"Label"), link);
  AddLooks<CMenuItem>(180, 24, Text(u"Menu item"), With(link, {{FocusBackground, theme::kField}}));
  AddButtonLooks();
  AddLooks<CToggleSwitch>(120, 26, {TextStyle::CheckBox, 1}, link);
  AddLooks<CToggleSwitch>(120, 26, {TextStyle::CheckBox, 0},
                          With(link, {{ToggleTexts, ToggleTexts::FanMode}}));
  // The lower limit is given as a raw byte: 0xEC read as Signed8 is -20, so the range runs from
  // -20 to 30 and holds -5.
  AddLooks<CEditBox>(180, 34, {TextStyle::Signed8, -5, NUMBER_RANGE{0xEC, 30, 1}},
                     With(theme::kEditBox));
  AddLooks<CEditBox>(180, 34, {TextStyle::Password, u"secret", LENGTH_RANGE{0, 20}},
                     With(link, {{TextX, 12}}));
  AddLooks<CComboBox>(180, 34, Options(3), With(theme::kComboBox));
  AddLooks<CDateEditor>(180, 24, {TextStyle::Date, kMorning}, link);
  AddLooks<CTimeEditor>(180, 24, {TextStyle::Time, kMorning}, link);
  AddLooks<CClock>(180, 44, {}, With(link, clockIcon));
  AddLooks<CListBox>(180, 80, Options(3), With(theme::kListBox));
  SaveScreenshot();
}

TEST_F(ControlGallery, Use) {
  const Attributes editBox = With(theme::kEditBox);
  // The largest 64-bit number, 20 digits long, to show the widest value that the edit box has to
  // hold.
  constexpr uint64_t kLargest = ~uint64_t{0};
  AddControl<CEditBox>(
      {20, 20, 240, 34},
      {TextStyle::Unsigned16, 0xFF00, NUMBER_RANGE{0, 0xFFFF, 1, NumberDisplay::Hexadecimal}},
      editBox);
  AddControl<CEditBox>(
      {20, 60, 240, 34},
      {TextStyle::Unsigned64, kLargest, NUMBER_RANGE{0, kLargest, 1, NumberDisplay::Unsigned}},
      editBox);
  AddControl<CComboBox>({20, 100, 240, 34}, Options({u"a", u"b", u"[:Y,0C,R    ]Fixed by CPU"}),
                        With(theme::kComboBox));
  AddControl<CListBox>({20, 150, 240, 0},
                       Options({u"Plain", u"[:C,08,FF000000,FFFFFFFF]Coloured", u"Plain", u"Last"}),
                       With(theme::kListBox));
  AddControl<CProgressBar>({20, 280, 240, 20}, {TextStyle::Unsigned32, FRACTION{3, 5}});
  AddControl<CPictureLabel>({20, 320, 84, 26}, {TextStyle::Caption, u"Caption"},
                            {{Image, SkinImage::EditorButton}, {TextSize, 12}});
  // The end angle may go past a full turn: 120 to 420 is a span of 300 degrees that ends at 60.
  AddControl<CGauge>({20, 380, 200, 200}, {TextStyle::Unsigned16, 540},
                     {{StartAngle, 120}, {EndAngle, 420}});
  AddControl<CGauge>({240, 380, 200, 200}, {TextStyle::Unsigned16, 100}, {{EndAngle, 360}});
  // Sixteen images, 44 apart: the first is at x 20, the last at 680. SetFixedImage shows each one
  // by its number, without playing.
  for (uint16_t image = 1839; image <= 1854; ++image) {
    AddControl<CAnimatedImage>({20 + 44 * (image - 1839), 620, 40, 40})->SetFixedImage(image);
  }

  const Attributes editor = With(theme::kLink, {{SpacingX, 4}, {SpacingY, 2}});
  // Activated by a call and not by a key, so the focus is free for the time editor and both can be
  // seen in use.
  AddControl<CDateEditor>({560, 20, 200, 30}, {TextStyle::Date, kMorning}, editor)->Activate();
  auto* time = AddControl<CTimeEditor>({780, 20, 200, 30}, {TextStyle::Time, kMorning}, editor);
  Focus(time);
  // Enter opens the editor, Right moves from the hours to the minutes, and Up turns 05 into 06.
  for (const sim::Key key : {Enter, Right, Up}) Press(key);
  EXPECT_EQ(time->GetFieldLabel(1)->GetText(), u" 06 ");

  auto* combo = AddControl<CComboBox>({290, 20, 240, 34}, Options(15), With(theme::kComboBox));
  Focus(combo);
  Press(Enter);
  Press(Down, 11);
  // Eleven steps down make the list scroll. Hover reads the row's position at the moment of the
  // call, so the scrolling has to be over by then.
  RunFor(150ms);
  // Row 6 is not the row reached by the keys, so the hovered and the focused look appear side by
  // side.
  Hover(combo->GetList()->GetRow(6)->GetView());
  ShowCursor();
  SaveScreenshot();
}

}  // namespace
