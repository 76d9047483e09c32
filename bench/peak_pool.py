"""The most pool that POST and a tour of setup take, over what the host had before the board."""

import re
import sys
import tempfile
from pathlib import Path

from machine import Machine, bootable
from setup_screen import FORM, TABS, SetupUser, shows_advanced_mode

PAGES_PER_MIB = 256
# The lower left of the form: no clock and no reading there.
STILL = (0, FORM[1], 400, FORM[3])
ARROW_COLUMNS = range(28, 42)
ROW_PITCH = 30
FIRST_ROW_END = FORM[1] + 42


def submenu_rows(screen, top):
    """Where the rows with an amber arrow are."""
    rows = []
    for y in range(top, FORM[3]):
        amber = any(red > 200 and blue < 60
                    for red, _, blue in (screen.getpixel((x, y)) for x in ARROW_COLUMNS))
        if amber and (not rows or y - rows[-1] > ROW_PITCH):
            rows.append(y)
    return rows


def press_and_rest(user, key):
    user.press(key, box=STILL)
    return user.machine.wait_for_still_screen(STILL)


def visit_submenus(user, top=FORM[1]):
    """Returns how many pages it opened."""
    pages = 0
    for y in submenu_rows(user.machine.screenshot(), top):
        user.click(120, y, box=STILL)
        pages += 1
        if shows_advanced_mode(user.machine.wait_for_still_screen(STILL)):
            pages += visit_submenus(user, FIRST_ROW_END)
        press_and_rest(user, "esc")
    return pages


with tempfile.TemporaryDirectory() as state:
    machine = Machine(Path(state))
    machine.add_usb_drive(bootable("loader"))
    try:
        user = SetupUser(machine).power_on("pool-meter")
        for tab in TABS:
            user.click_tab(tab)
            if tab != "Exit":
                print(f"{tab}: {visit_submenus(user)} submenus", file=sys.stderr)
        # Help, Starlist, VixFan, search, review; Brisk Mode and back; the front page.
        for key in "f1 esc f3 esc f6 esc f9 esc f10 esc f7 f7 esc ret".split():
            press_and_rest(user, key)
        peak = max(map(int, re.findall(r"pool meter: (\d+) pages", machine.log())))
        print("peak_pool_mib", peak / PAGES_PER_MIB)
    finally:
        machine.stop()
