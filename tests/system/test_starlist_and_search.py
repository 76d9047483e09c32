"""The Starlist and the search, by what they leave in the variables."""

from setup_screen import SetupUser, shows_advanced_mode

ZELT_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ASSET_TAG = slice(64, 96)

SCREEN = (0, 0, 1024, 768)
FAVOURITES = (670, 90, 1004, 540)
RESULTS = (116, 212, 908, 748)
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


def test_a_found_setting_is_edited_and_saved(machine):
    user = SetupUser(machine).power_on()
    open_page(user, "f9")
    machine.type("asset")
    user.press("ret", *"lab7", box=RESULTS)
    machine.press("ret")
    save_and_come_back(user)
    assert machine.variables.get("Setup", SETUP_GUID)[ASSET_TAG].startswith("lab7\0".encode("utf-16-le"))
