"""What outlasts a visit to setup: a password, a screenshot and a profile on a FAT drive."""

import io
import re

from brisk_flash import has_page
from machine import differs
from PIL import Image
from setup_screen import FORM, SetupUser, selected_tab

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
FAST_BOOT = 4


def test_a_screenshot_and_a_user_password(machine):
    usb = machine.add_usb_drive()
    user = SetupUser(machine).power_on()
    user.press("end", "ret", box=(0, 434, 824, 640))
    shown = machine.wait_for_still_screen(FORM)
    user.open_popup("f12")
    user.press("ret")
    user.close_popup("ret")

    user.press("end")
    user.open_popup("ret")
    machine.type("abc\nabc\n")
    user.close_popup("ret")
    user.open_popup("f10")
    machine.press("ret")
    machine.wait_for_reset()
    machine.wait_for_text("Enter Password")
    machine.stop()

    [name] = usb.names()
    assert re.fullmatch(r"\d{12}\.BMP", name)
    picture = usb.read(name)
    assert len(picture) == 3_145_782
    assert not differs(Image.open(io.BytesIO(picture)).convert("RGB"), shown, FORM)


def test_a_profile_gives_the_settings_back(machine):
    usb = machine.add_usb_drive()
    user = SetupUser(machine).power_on()

    def switch_fast_boot_and_open_profiles(key):
        user.click_tab("Boot")
        user.press(key)
        user.click_tab("Tool")
        user.press("end", "up")
        machine.press("ret")
        machine.wait_for_screen(lambda now: has_page(now) and not selected_tab(now), "the profiles")

    def answer(*keys):
        """The first key opens a dialog, and each of the others is struck in a new one."""
        user.open_popup(keys[0])
        for key in keys[1:]:
            machine.wait_for_still_screen(FORM)
            user.press(key)

    switch_fast_boot_and_open_profiles("shift-equal")
    answer("f2", "a", "ret", "ret")
    answer("esc", "ret")
    user.wait_for_form()
    switch_fast_boot_and_open_profiles("minus")
    answer("ret", "ret", "ret")
    answer("esc", "ret")
    user.wait_for_form()
    user.open_popup("f10")
    machine.press("ret")
    machine.wait_for_reset()
    machine.stop()
    assert list(usb.names()) == ["a.CMO"]
    assert machine.variables.get("Setup", SETUP_GUID)[FAST_BOOT] == 1
