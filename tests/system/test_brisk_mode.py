"""Brisk Mode, its popups and VixFan, used with a real keyboard and tablet."""

import struct

import pytest

from machine import bootable
from setup_screen import shows_advanced_mode, shows_popup

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
OVERCLOCKING_GUID = "2B6F5D83-97C1-4E0A-8C34-F1A7605E92DB"
SATA_MODE, OPEN_BRISK_MODE, PERFORMANCE_MODE = 250, 450, 451
POWER_SAVING = 20  # byte of OcSettings that Power Saving sets
LOAD_OPTION_HIDDEN = 8

CARD, CANVAS = (0x1B, 0x1F, 0x24), (0x12, 0x15, 0x18)
BOOT_ITEMS = [(900, 420), (900, 484), (900, 548)]
SATA_LIST = (371, 245, 700, 380)
# The storage list and the boot list beside it: the page paints them after the gap between panels.
STILL_PANELS = (371, 245, 1004, 560)


def is_brisk_mode(screen):
    """By the gap between two of its panels."""
    return screen.width == 1024 and [screen.getpixel((x, 560)) for x in (700, 724)] == [CARD, CANVAS]


def change_variable(machine, name, changes, **guid):
    variable = machine.variables.find(name, **guid)
    data = bytearray(variable.data)
    for offset, value in changes.items():
        data[offset] = value
    machine.variables.set(name, bytes(data), attributes=variable.attributes, **guid)


def boot_order(machine):
    data = machine.variables.get("BootOrder")
    return list(struct.unpack(f"<{len(data) // 2}H", data))


def enter_brisk_mode(machine):
    """Returns the page once its storage and boot panels, which show no live readings, are drawn."""
    machine.start("no-drive-boot-options").wait_for_post()
    machine.enter_setup()
    machine.wait_for_screen(is_brisk_mode, "Brisk Mode")
    return machine.wait_for_still_screen(STILL_PANELS)


def open_popup(machine, *keys):
    machine.press(*keys)
    machine.wait_for_screen(shows_popup, "a popup")


def save_and_reset(machine):
    machine.wait_for_screen(is_brisk_mode, "Brisk Mode")
    open_popup(machine, "f10")
    machine.press("ret")
    machine.wait_for_reset()


@pytest.fixture
def board(machine):
    """After a first boot with three disks, set to open in Brisk Mode."""
    for _ in range(3):
        machine.add_disk(bootable("loader"))
    machine.start().wait_for_post()
    machine.stop()
    change_variable(machine, "Setup", {OPEN_BRISK_MODE: 1}, guid=SETUP_GUID)
    return machine


def test_the_drive_dragged_to_the_top_boots(board):
    first, hidden, last = boot_order(board)[:3]
    board.variables.set("BootOrder", struct.pack("<3H", first, hidden, last))
    change_variable(board, f"Boot{hidden:04X}", {0: 1 | LOAD_OPTION_HIDDEN})
    change_variable(board, "Setup", {SATA_MODE: 1}, guid=SETUP_GUID)

    screen = enter_brisk_mode(board)
    assert set(screen.crop(SATA_LIST).getdata()) == {CARD}
    assert [screen.getpixel(item) != CARD for item in BOOT_ITEMS] == [True, True, False]

    board.press("f7")
    board.wait_for_screen(shows_advanced_mode, "Advanced Mode")
    board.press("f7")
    board.wait_for_screen(is_brisk_mode, "Brisk Mode")
    board.drag(BOOT_ITEMS[1], BOOT_ITEMS[0])
    save_and_reset(board)
    board.wait_for_log(f"loader: started from Boot{last:04X}")
    assert boot_order(board)[:3] == [last, hidden, first]


def chart_point(degrees, percent):
    return 335 + (degrees * 495 + 50) // 100, 254 + ((100 - percent) * 246 + 50) // 100


# The mode's name between its arrows, which the page draws in the mode's colour.
MODE_CAPTION = (810, 266, 936, 294)
PREVIOUS_MODE, NEXT_MODE = (794, 280), (949, 280)
PERFORMANCE_BOOST = 15  # byte of OcSettings that Zelt Optimal sets
DEFAULT_BUTTON = (536, 724)  # "Default(F5)"


def shows_power_saving(screen):
    """By the green of its name, which no other mode's colour has."""
    return any(g - max(r, b) > 80 for r, g, b in screen.crop(MODE_CAPTION).getdata())


def store_power_saving(machine):
    change_variable(machine, "Setup", {PERFORMANCE_MODE: 0}, guid=SETUP_GUID)
    change_variable(machine, "OcSettings", {POWER_SAVING: 1}, guid=OVERCLOCKING_GUID)


def confirm_in_advanced_mode(machine, key):
    """F7, the key and Ok, and F7 back to Brisk Mode."""
    machine.press("f7")
    machine.wait_for_screen(shows_advanced_mode, "Advanced Mode")
    open_popup(machine, key)
    machine.press("ret")
    machine.wait_for_screen(shows_advanced_mode, "Advanced Mode")
    machine.press("f7")
    machine.wait_for_screen(is_brisk_mode, "Brisk Mode")


def test_previous_values_bring_back_the_mode_that_was_stored(board):
    store_power_saving(board)
    enter_brisk_mode(board)
    board.wait_for_screen(shows_power_saving, "Power Saving")
    board.click(*NEXT_MODE)
    board.wait_for_screen(lambda screen: not shows_power_saving(screen), "Normal")

    confirm_in_advanced_mode(board, "f2")
    board.wait_for_screen(shows_power_saving, "Power Saving")
    save_and_reset(board)
    assert board.variables.get("Setup", SETUP_GUID)[PERFORMANCE_MODE] == 0
    assert board.variables.get("OcSettings", OVERCLOCKING_GUID)[POWER_SAVING] == 1


def pick_power_saving(machine):
    """Clicks the left arrow until Power Saving shows, from whichever mode: once round at most."""
    for _ in range(3):
        before = machine.screenshot()
        machine.click(*PREVIOUS_MODE)
        machine.wait_for_change(before, MODE_CAPTION)
        if shows_power_saving(machine.wait_for_still_screen(MODE_CAPTION)):
            return
    pytest.fail("the arrows never came to Power Saving")


def stored_mode(machine):
    overclocking = machine.variables.get("OcSettings", OVERCLOCKING_GUID)
    return (machine.variables.get("Setup", SETUP_GUID)[PERFORMANCE_MODE],
            overclocking[POWER_SAVING], overclocking[PERFORMANCE_BOOST])


def test_power_saving_picked_after_the_defaults_is_stored(board):
    store_power_saving(board)
    enter_brisk_mode(board)
    confirm_in_advanced_mode(board, "f5")
    pick_power_saving(board)
    save_and_reset(board)
    assert stored_mode(board) == (0, 1, 0)


def test_the_default_button_stores_normal(board):
    store_power_saving(board)
    enter_brisk_mode(board)
    board.click(*DEFAULT_BUTTON)
    board.wait_for_screen(shows_popup, "a popup")
    board.press("ret")
    save_and_reset(board)
    assert stored_mode(board) == (1, 0, 0)


def test_fan_profiles_reach_the_controller_and_the_variable(board):
    def press_and_see(key, place):
        before = board.screenshot()
        board.press(key)
        board.wait_for_change(before, place)

    enter_brisk_mode(board)
    open_popup(board, "f6")
    fan_list, slider = (133, 284, 261, 350), (289, 570, 710, 620)
    for key in ("up", "down", "ret"):
        press_and_see(key, fan_list)

    board.click(667, 583)  # Manual
    board.wait_for_log("bank 0 register 0x68 = 0x80")
    for start, end in (((50, 50), (60, 63)), ((30, 25), (40, 24))):
        board.drag(chart_point(*start), chart_point(*end))
        board.wait_for_still_screen((325, 244, 840, 510))
    board.click(690, 676)  # Apply
    board.wait_for_log("bank 0 register 0x6C = 0x28")
    board.wait_for_log("bank 0 register 0x68 = 0x80")

    press_and_see("left", slider)
    board.press("ret")
    board.wait_for_log("bank 0 register 0x68 = 0x80\nfans: bank 0 register 0x6B = 0xFF")
    board.press("esc")
    save_and_reset(board)
    assert "register 0x0A" not in board.log().rpartition("0x6B = 0xFF")[2]
    assert board.variables.get("VixFan", SETUP_GUID)[18] == 0


def test_the_date_popup_ticks_and_sets_the_clock(board):
    seconds = (556, 422, 622, 464)
    enter_brisk_mode(board)
    open_popup(board, "ret")
    board.wait_for_change(board.screenshot(), seconds)

    board.press("right", "right")
    board.type("2500\n")
    board.wait_for_still_screen(seconds, quiet=1.5)
    board.click(558, 539)  # Save
    board.wait_for_screen(is_brisk_mode, "Brisk Mode")
    assert board.qmp.execute("qom-get", path="/machine", property="rtc-time")["tm_year"] == 2097 - 1900


ITEM_CONTROL_GUID = "0024FD50-3BC1-436C-BDDD-2C92515C1285"
UNBRANDED_SETUP = 1  # byte of SIBoardItemControl that lets F8 open the boot menu
ITEM_CONTROL_SIZE = 29
FIRST_OPTION = 0x100

# The boot menu's list, the band that it stands on, and its Cancel button.
BOOT_MENU_LIST = (256, 274, 768, 574)
BAND, BAND_BOTTOM = (0x2B, 0x2C, 0x2D), 639
CANCEL = (638, 594, 768, 629)
HIGHLIGHT = (0xF2, 0xB7, 0x00)
HIGHLIGHT_COLUMN = 262  # inside every row, left of its text


def boot_option(description, file):
    """Active, with a path that is only a file: the menu lists it without looking for it."""
    name = (file + "\0").encode("utf-16-le")
    path = struct.pack("<BBH", 4, 4, 4 + len(name)) + name + b"\x7f\xff\x04\x00"
    return struct.pack("<IH", 1, len(path)) + (description + "\0").encode("utf-16-le") + path


def stray_list_pixels(screen):
    """What the list drew on the band beneath its box, beside Cancel."""
    left, _, right, bottom = BOOT_MENU_LIST
    return sum(
        screen.getpixel((x, y)) != BAND
        for y in range(bottom, BAND_BOTTOM)
        for x in range(left, right)
        if not (CANCEL[0] <= x < CANCEL[2] and CANCEL[1] <= y < CANCEL[3])
    )


def highlighted_lines(screen):
    """The lines of the screen below the menu's title on which the highlighted row lies."""
    return [y for y in range(BOOT_MENU_LIST[1], screen.height)
            if screen.getpixel((HIGHLIGHT_COLUMN, y)) == HIGHLIGHT]


def test_the_boot_menu_scrolls_long_names_within_its_list(machine, tmp_path):
    machine.start("no-drive-boot-options").wait_for_post()
    machine.stop()
    change_variable(machine, "Setup", {OPEN_BRISK_MODE: 1}, guid=SETUP_GUID)
    control = bytearray(ITEM_CONTROL_SIZE)
    control[UNBRANDED_SETUP] = 1
    machine.variables.set("SIBoardItemControl", bytes(control), guid=ITEM_CONTROL_GUID)
    words = " on the second SATA port, a drive with a name that goes on and on"
    numbers = range(FIRST_OPTION, FIRST_OPTION + 24)
    for index, number in enumerate(numbers):
        name = f"Drive {index + 1:02}" + words * (index % 3 + 1)
        machine.variables.set(f"Boot{number:04X}", boot_option(name, f"\\EFI\\D{index}.EFI"))
    machine.variables.set("BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))

    enter_brisk_mode(machine).save(tmp_path / "brisk_mode.png")
    machine.press("f8")
    top, bottom = BOOT_MENU_LIST[1], BOOT_MENU_LIST[3]
    for step, downs in enumerate((0, 12, 11)):
        machine.press(*["down"] * downs)
        screen = machine.wait_for_still_screen(quiet=1)
        screen.save(tmp_path / f"boot_menu_{step}.png")
        assert stray_list_pixels(screen) == 0, f"after {downs} more rows down"
        lines = highlighted_lines(screen)
        assert lines and top <= lines[0] and lines[-1] < bottom, f"after {downs} more rows down"
