"""An add-in card whose option ROM brings a driver with forms of its own."""

from setup_screen import FORM, SetupUser, focused_row

# A card in a later slot than the board's own, where the launcher puts devices that it is given.
CARD = ["-netdev", "user,id=card,restrict=on", "-device", "e1000,netdev=card"]
# Below the card's page come the host's network pages for it, and last the lighting controller.
ROWS_ABOVE_LAST = 5
VALUE_X, FIELD_COLOUR = 600, (0x2A, 0x30, 0x38)
ROW_PITCH, FIELD_PITCH = 30, 38


def field_box(row):
    return (456, row - 14, 782, row + 14)


def test_the_cards_page_opens_in_advanced_mode_and_keeps_a_value(machine):
    machine.config.extra_args += CARD
    user = SetupUser(machine).power_on()
    user.step_to_tab("Advanced")
    user.press("end")
    for _ in range(ROWS_ABOVE_LAST):
        user.press("up")
    user.press("ret")

    # The card's page: its title, four lines about the driver, then its settings.
    title = focused_row(machine.wait_for_still_screen(FORM))
    user.down()
    screen = machine.wait_for_still_screen(FORM)
    row = focused_row(screen)
    assert title and row > title + 4 * ROW_PITCH
    # A text field, as are the settings below it.
    assert screen.getpixel((VALUE_X, row + FIELD_PITCH)) == FIELD_COLOUR
    empty = screen.crop(field_box(row))

    user.press(*"1400")
    machine.press("ret")
    typed = machine.wait_for_still_screen(FORM).crop(field_box(row))
    assert typed.tobytes() != empty.tobytes()

    # Read back when the page is opened again.
    user.press("esc")
    user.press("ret")
    again = machine.wait_for_still_screen(FORM)
    assert again.crop(field_box(row)).tobytes() == typed.tobytes()
