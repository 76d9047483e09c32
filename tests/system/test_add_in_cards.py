"""An add-in card whose option ROM brings a driver with forms of its own."""

from setup_screen import FORM, SetupUser, focused_row, shows_advanced_mode, shows_popup

# A card in a later slot than the board's own, where the launcher puts devices that it is given.
CARD = ["-netdev", "user,id=card,restrict=on", "-device", "e1000,netdev=card"]
# Below the card's page come the host's network pages for it, and last the lighting controller.
ROWS_ABOVE_LAST = 5
VALUE_X, FIELD_COLOUR = 600, (0x2A, 0x30, 0x38)
ROW_PITCH, FIELD_PITCH = 30, 38

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ASSET_TAG = slice(64, 96)
RESULTS = (116, 212, 908, 748)
# The one button of a notice stands above the buttons of the save review.
NOTICE_BUTTON, AMBER = (495, 545), (0xF2, 0xB7, 0x00)


def field_box(row):
    return (456, row - 14, 782, row + 14)


def open_cards_page(user):
    """Opens the card's page and returns the row of its first setting, a text field."""
    user.step_to_tab("Advanced")
    user.press("end")
    for _ in range(ROWS_ABOVE_LAST):
        user.press("up")
    user.press("ret")

    # The card's page: its title, four lines about the driver, then its settings.
    title = focused_row(user.machine.wait_for_still_screen(FORM))
    user.down()
    screen = user.machine.wait_for_still_screen(FORM)
    row = focused_row(screen)
    assert title and row > title + 4 * ROW_PITCH
    assert screen.getpixel((VALUE_X, row + FIELD_PITCH)) == FIELD_COLOUR
    return row


def field(machine, row):
    return machine.wait_for_still_screen(FORM).crop(field_box(row)).tobytes()


def guest_resets(machine):
    machine.qmp.execute("query-status")  # collects the events
    return sum(e["event"] == "RESET" and e["data"]["guest"] for e in machine.qmp.events)


def test_the_cards_page_keeps_a_value_that_its_driver_refuses_and_the_rest_is_saved(machine):
    machine.config.extra_args += CARD
    user = SetupUser(machine).power_on()
    # A setting of the board's own, which the save must not lose.
    machine.press("f9")
    machine.wait_for_screen(lambda screen: not shows_advanced_mode(screen), "the search")
    machine.wait_for_still_screen()
    machine.type("asset")
    user.press("ret", *"lab7", box=RESULTS)
    machine.press("ret")
    user.close_popup()

    row = open_cards_page(user)
    empty = field(machine, row)
    user.press(*"1400")
    machine.press("ret")
    typed = field(machine, row)
    assert typed != empty

    # Reopened in the same run, the page shows what setup holds for it.
    user.press("esc")
    user.press("ret")
    assert field(machine, row) == typed

    # The card's driver refuses to store the value: setup says so and stays, with the value
    # still there, and the board's own setting is written all the same.
    user.open_popup("f10")
    machine.press("ret")
    machine.wait_for_screen(lambda screen: screen.getpixel(NOTICE_BUTTON) == AMBER, "the notice")
    machine.press("ret")
    user.wait_for_form()
    machine.wait_for_screen(lambda screen: not shows_popup(screen), "the page again")
    assert field(machine, row) == typed
    assert guest_resets(machine) == 0
    assert machine.variables.get("Setup", SETUP_GUID)[ASSET_TAG].startswith(
        "lab7\0".encode("utf-16-le"))

    # A new run reads the page from the card's driver, which holds nothing.
    machine.reset()
    user.enter_setup()
    assert field(machine, open_cards_page(user)) == empty
