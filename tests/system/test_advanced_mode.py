"""A new user's first visit to setup, by keyboard alone and by mouse."""

import re

from setup_screen import TABS, SetupUser, focused_row

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ZELT_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
ASSET_TAG = slice(64, 96)
TRUSTED_PLATFORM_MODULE = 40
THROTTLE_TEMPERATURE = 103

PROMPT_X, VALUE_X = 120, 600
ROW_PITCH = 38
CLOCK, CLOCK_DAY, CLOCK_SAVE = (120, 60), (492, 361), (556, 538)
REVIEW_OK = (563, 611)
# The Main tab shows the running time, so a change is looked for below that.
BELOW_TIME = (0, 434, 824, 640)


def check_what_was_saved(machine, day_before):
    machine.wait_for_reset()
    machine.wait_for_post()
    assert clock_day(machine) != day_before
    machine.stop()
    setup = machine.variables.get("Setup", SETUP_GUID)
    assert setup[ASSET_TAG].decode("utf-16-le").rstrip("\0") == "lab7"
    assert (setup[TRUSTED_PLATFORM_MODULE], setup[THROTTLE_TEMPERATURE]) == (1, 85)
    stamp, *lines, end = machine.variables.get("BiosEventLog", ZELT_GUID).decode("utf-16-le").split("\0")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", stamp) and end == ""
    assert sorted(lines) == [
        "Asset Tag []->[lab7]",
        "Throttle Temperature (°C) [90]->[85]",
        "Trusted Platform Module [Disabled]->[Enabled]",
    ]


def clock_day(machine):
    return machine.qmp.execute("qom-get", path="/machine", property="rtc-time")["tm_mday"]


def test_by_keyboard(machine):
    user = SetupUser(machine).power_on()
    day = clock_day(machine)
    user.down()
    user.press("ret", box=BELOW_TIME)
    user.press("up")
    user.press("ret", box=BELOW_TIME)
    user.down(2)
    user.press(*"lab7", box=BELOW_TIME)
    machine.press("ret")
    for tab in (*TABS[2:], "Advanced"):
        user.step_to_tab(tab)
    user.press("ret", "down", "ret")
    user.down(2)
    user.press("ret")
    user.down(4)
    user.press("8", "5")
    machine.press("ret")
    user.press("esc")
    user.open_popup("f10")
    machine.press("ret")
    check_what_was_saved(machine, day)


def test_by_mouse(machine):
    user = SetupUser(machine).power_on()
    day = clock_day(machine)
    language = focused_row(machine.screenshot())
    machine.click(*CLOCK)
    user.wait_for_popup()
    user.click(*CLOCK_DAY)
    user.press("3" if day == 5 else "5")
    machine.click(*CLOCK_SAVE)
    user.wait_for_form()
    user.click(VALUE_X, language + 3 * ROW_PITCH, box=BELOW_TIME)
    user.press(*"lab7", box=BELOW_TIME)
    for tab in (*TABS[2:], "Advanced"):
        user.click_tab(tab)
    first = focused_row(machine.screenshot())
    user.click(VALUE_X, first)
    user.click(VALUE_X, first + 56)
    user.click(PROMPT_X, first + 2 * ROW_PITCH)
    user.click(VALUE_X, first + 4 * ROW_PITCH)
    user.press("8", "5")
    user.click(PROMPT_X, first)
    user.click_tab("Exit")
    machine.click(PROMPT_X, first)
    user.wait_for_popup()
    machine.click(*REVIEW_OK)
    check_what_was_saved(machine, day)
