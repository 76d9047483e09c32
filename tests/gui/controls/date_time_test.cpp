/*
 * Takes the date and time editors and the clock through keys, clicks and simulated time, and
 * compares their labels and events. An editor works on its fields while open: Enter opens it, a
 * second Enter or the set button reports the new time in Activate, between PanelOpened and
 * PanelClosed. The EFI_TIME values name just their leading fields and leave the rest zero, which
 * is what the switched-off warning is about.
 */
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "gui/controls/clock_display.h"
#include "gui/controls/date_time_editor.h"
#include "tests/gui/controls/control_fixture.h"

namespace {

using namespace sim::key;
using namespace std::chrono_literals;
using enum EventCode;
using DateTimeTest = ControlTest;

TEST_F(DateTimeTest, StepsWrapAndNeverMakeADateThatDoesNotExist) {
  // Editing starts on the day; Right leads to the month and Left wraps round to the year. A day
  // too large for the new month is cut back, as January 31 becomes February 28. 2100 is no leap
  // year, so its February 28 steps to 1, and the year after 2100 is 1990.
  const struct {
    EFI_TIME from;
    std::vector<sim::Key> keys;
    const char16_t* result;
  } kCases[] = {
      {{2019, 1, 31}, {Right, Up}, u"02/28/2019"},
      {{2000, 2, 29}, {Left, Up}, u"02/28/2001"},
      {{2000, 2, 1}, {Down}, u"02/29/2000"},
      {{2100, 2, 28}, {Up}, u"02/01/2100"},
      {{2100, 12, 5}, {Left, Up, Left, Up}, u"01/05/1990"},
  };
  auto* editor = AddControl<CDateEditor>({20, 20, 200, 30});
  Focus(editor);
  for (const auto& test : kCases) {
    Fill(editor, {TextStyle::Date, test.from});
    Press(Enter);
    for (const sim::Key key : test.keys) Press(key);
    Press(Enter);
    EXPECT_EQ(editor->GetLabel()->GetText(), test.result);
    EXPECT_EQ(TakeCodes(), (std::vector{PanelOpened, Activate, PanelClosed}));
    // The panel's parts took the keys while it was open; closing must give the focus back to the
    // editor itself.
    EXPECT_EQ(Focused(), editor->GetView());
  }
}

TEST_F(DateTimeTest, TimeFieldsDoNotCarryAndKeepTheDate) {
  auto* editor = AddControl<CTimeEditor>({20, 20, 200, 30},
                                         {TextStyle::Time, EFI_TIME{2019, 3, 7, 23, 59, 59}});
  Focus(editor);
  Press(Enter);
  // One step up on each field turns 23:59:59 into 00:00:00, and the day stays 7 because nothing is
  // carried over.
  for (size_t field = 0; field < 3; ++field) Click(editor->GetStepButton(field, true)->GetView());
  Click(editor->GetSetButton()->GetView());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].value, WidgetValue(EFI_TIME{2019, 3, 7, 0, 0, 0}));
  EXPECT_EQ(editor->GetView()->GetHeight(), 30);
}

TEST_F(DateTimeTest, EscapeCancelAndAClickOutsideCloseWithoutAChange) {
  auto* editor =
      AddControl<CDateEditor>({20, 20, 200, 30}, {TextStyle::Date, EFI_TIME{2019, 3, 7}});
  Focus(editor);
  const std::function<void()> kWaysOut[] = {[&] { Press(Esc); }, [&] { Click(600, 600); },
                                            [&] { Click(editor->GetCancelButton()->GetView()); }};
  for (const auto& leave : kWaysOut) {
    Press(Enter);
    Press(Up);
    leave();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(editor->GetLabel()->GetText(), u"03/07/2019");
  }
  EXPECT_EQ(CountEvents(PanelClosed), 3u);
  EXPECT_EQ(CountEvents(Activate), 1u);
  // Over the three rounds a single Activate arrives, and it has no value. A listener has to look
  // for a value before it takes Activate as a new time.
  EXPECT_TRUE(std::ranges::all_of(events, &WidgetValue::IsEmpty, &WIDGET_EVENT::value));
}

TEST_F(DateTimeTest, TheClockFollowsTheRealTimeClockThroughMidnight) {
  machine.rtc.Set({2019, 3, 7, 9, 5});
  auto* clock = AddControl<CClock>({20, 20, 180, 44});
  const auto shown = [&] {
    return clock->GetDateLabel()->GetText() + u' ' + clock->GetTimeLabel()->GetText() + u' ' +
           clock->GetWeekdayLabel()->GetText();
  };
  EXPECT_EQ(shown(), u"03/07/2019 09:05 Thursday");
  // 900ms is short of the next second and 200ms more is past it, so the date, time and weekday
  // must change together at midnight.
  machine.rtc.Set({2019, 3, 7, 23, 59, 59});
  RunFor(900ms);
  EXPECT_EQ(shown(), u"03/07/2019 23:59 Thursday");
  RunFor(200ms);
  EXPECT_EQ(shown(), u"03/08/2019 00:00 Friday");

  Click(clock->GetIcon()->GetView());
  EXPECT_EQ(TakeCodes(), std::vector{Activate});
  page->GetContent()->RemoveChild(clock->GetView());
  // Time goes on after the clock is deleted: a timer still left running would call into it here.
  RunFor(200ms);
}

}  // namespace
