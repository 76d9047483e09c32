"""Boot > Secure Boot on a host that enforces Secure Boot with the usual keys enrolled."""

from machine import differs
from setup_screen import FORM, SetupUser

SETUP_FORMSET_GUID = "7B59104A-C00D-4158-87FF-F04D6396A915"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
BOARD_GUID = "C47E2B90-5A13-4D86-B2F1-6E08D93A7C15"
ENFORCED = 1
CSM_STATE, CSM_OFF = 437, 2  # the firmware's own decision, in `Setup`
# Rows of the Exit tab above its last, the EFI shell.
SAVE_CHANGES_ROW, SAVE_USER_DEFAULTS_ROW, RESTORE_USER_DEFAULTS_ROW = 5, 2, 1

# The column of the values on the open form, below the path of the form, and the canvas around
# their boxes.
VALUES = (456, 165, 782, FORM[3])
_CANVAS = (0x12, 0x15, 0x18)
_SHOWN_ROWS = 5  # Secure Boot, and the four kinds of key


def open_secure_boot(machine):
    """The first visit of the form, standing still."""
    user = SetupUser(machine).power_on()
    user.click_tab("Boot")
    user.down(3)  # past Boot Configuration and Compatibility Support Module
    user.press("ret")
    return user, machine.wait_for_still_screen(VALUES)


def value_boxes(screen):
    """The boxes of the values, from the top."""
    left, top, right, bottom = VALUES
    boxes, start = [], None
    for y in range(top, bottom + 1):
        inside = y < bottom and screen.getpixel((left + 4, y)) != _CANVAS
        if inside and start is None:
            start = y
        elif not inside and start is not None:
            boxes.append((left, start, right, y))
            start = None
    return boxes


def test_the_first_visit_shows_the_keys_as_stored_and_secure_boot_as_enforced(new_machine):
    secure = new_machine(secure_boot=True)
    user, first = open_secure_boot(secure)
    # Loading the previous values has setup work the key states out for itself.
    user.open_popup("f2")
    user.close_popup("ret")
    assert not differs(first, secure.wait_for_still_screen(VALUES), VALUES)
    secure.stop()
    assert secure.variables.get("SecureBootSetup", SETUP_FORMSET_GUID)[0] == ENFORCED

    # A host without keys, which shows Disabled and None; every row of the other differs.
    _, plain = open_secure_boot(new_machine())
    rows = value_boxes(first)
    assert len(rows) == _SHOWN_ROWS
    assert [box for box in rows if not differs(first, plain, box)] == []


def test_user_defaults_kept_without_secure_boot_leave_it_enforced_and_the_csm_off(new_machine):
    # Kept on a host that does not enforce Secure Boot, and taken to one that does.
    plain = new_machine()
    SetupUser(plain).power_on().confirm_exit_item(SAVE_USER_DEFAULTS_ROW)
    plain.stop()
    kept = plain.variables.find("UserDefaults", BOARD_GUID)

    secure = new_machine(secure_boot=True)
    secure.variables.set("UserDefaults", kept.data, BOARD_GUID, kept.attributes)
    user, first = open_secure_boot(secure)
    user.confirm_exit_item(RESTORE_USER_DEFAULTS_ROW)
    user.click_tab("Boot")  # which comes back to Secure Boot
    enforcement = value_boxes(first)[0]
    assert not differs(first, secure.wait_for_still_screen(VALUES), enforcement)
    user.confirm_exit_item(SAVE_CHANGES_ROW)
    secure.stop()
    assert secure.variables.get("SecureBootSetup", SETUP_FORMSET_GUID)[0] == ENFORCED
    assert secure.variables.get("Setup", SETUP_GUID)[CSM_STATE] == CSM_OFF
