"""The most pool that POST and a tour of setup take, over what the host had before the board."""

import re
import tempfile
import time
from pathlib import Path

from machine import Machine
from setup_screen import FORM, TABS, SetupUser, shows_advanced_mode, shows_popup

PAGES_PER_MIB = 256
# The lower left of the form: no clock and no reading there.
STILL = (0, FORM[1], 400, FORM[3])
# Brisk Mode, with its turning fans, never stands still.
SECONDS_PER_PAGE = 2
ARROW_COLUMNS = range(28, 42)
ROW_PITCH = 30
FIRST_ROW_END = FORM[1] + 42
# Below this, the arrows of the Boot tab start a device.
BOOT_SUBMENUS_END = 280


def submenu_rows(screen, top, bottom):
    """Where the rows with an amber arrow are."""
    rows = []
    for y in range(top, bottom):
        amber = any(red > 200 and blue < 60
                    for red, _, blue in (screen.getpixel((x, y)) for x in ARROW_COLUMNS))
        if amber and (not rows or y - rows[-1] > ROW_PITCH):
            rows.append(y)
    return rows


def press_and_rest(user, key):
    user.press(key, box=STILL)
    user.machine.wait_for_still_screen(STILL)


def visit_submenus(user, levels, top=FORM[1], bottom=FORM[3]):
    for y in submenu_rows(user.machine.screenshot(), top, bottom):
        user.click(120, y, box=STILL)
        if shows_advanced_mode(user.machine.wait_for_still_screen(STILL)) and levels > 1:
            visit_submenus(user, levels - 1, FIRST_ROW_END)
        press_and_rest(user, "esc")
        # The file browsers ask before they close.
        while not shows_advanced_mode(screen := user.machine.screenshot()):
            press_and_rest(user, "ret" if shows_popup(screen) else "esc")


with tempfile.TemporaryDirectory() as state:
    machine = Machine(Path(state))
    machine.add_usb_drive()
    try:
        user = SetupUser(machine).power_on("pool-meter")
        for tab in TABS:
            user.click_tab(tab)
            # In the forms of the host's drivers, an arrow may stand for a command.
            visit_submenus(user, 1 if tab == "Advanced" else 3,
                           bottom=BOOT_SUBMENUS_END if tab == "Boot" else FORM[3])
        # Help, Starlist, VixFan, search, review; Brisk Mode and back; the front page.
        for key in "f1 esc f3 esc f6 esc f9 esc f10 esc f7 f7 esc ret".split():
            user.press(key, box=STILL)
            time.sleep(SECONDS_PER_PAGE)
        peak = max(map(int, re.findall(r"pool meter: (\d+) pages", machine.log())))
        print("peak_pool_mib", peak / PAGES_PER_MIB)
    finally:
        machine.stop()
