"""The Starlist, the search and the screenshot, with what they leave in flash and on a drive."""

from setup_screen import SetupUser, shows_advanced_mode

ZELT_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
SCREEN = (0, 0, 1024, 768)
FAVOURITES = (670, 90, 1004, 540)
DELETE_ALL = (934, 566)


def open_page(user, key):
    user.machine.press(key)
    user.machine.wait_for_screen(lambda screen: not shows_advanced_mode(screen), f"the {key} page")
    user.machine.wait_for_still_screen(SCREEN)


def save_and_come_back(user):
    user.close_popup()
    user.open_popup("f10")
    user.machine.press("ret")
    user.machine.wait_for_reset()
    user.enter_setup()
    return user.machine.variables.get("StarL", ZELT_GUID)


def test_favourites_are_added_and_deleted_for_good(machine):
    user = SetupUser(machine).power_on()
    open_page(user, "f3")
    defaults = save_and_come_back(user)

    open_page(user, "f3")
    user.press("ret", box=FAVOURITES)
    assert save_and_come_back(user)[:-6] == defaults

    open_page(user, "f3")
    user.click(*DELETE_ALL, box=(670, 90, 1004, 300))
    assert save_and_come_back(user) is None
    assert machine.variables.get("CheckFavDelAll", ZELT_GUID) == b"\1"
