"""The setup engine against forms and HII services that nobody here wrote."""

import re
import uuid

from machine import bootable
from qemu_launcher import ISOLATED_NETWORK
from setup_screen import FORM, FORM_TEXT, SetupUser, form_lines
from variable_store import GLOBAL_GUID

MODEL = r"host forms: (\d+) form sets, (\d+) pages, (\d+) hidden controls: (.*)"
EDIT = r"host forms: found '(.*)', edit: (.*), save: (.*)"
CALLBACKS = r"host callbacks: "
CHANGED = 1
FORM_SUBMIT_EXIT = 4

# Rows above the last of the Advanced tab, the lighting controller, which is another driver too.
IPV4_FORM_ROW = 3
PLATFORM_FORM_ROW = 6
RAM_DISK_FORM_ROW = 8
# Rows of the Exit tab above its last, the EFI shell.
SAVE_USER_DEFAULTS_ROW, RESTORE_USER_DEFAULTS_ROW = 2, 1
# Below the path row of the RAM disk form: its row that opens the host's file explorer.
CREATE_FROM_FILE_ROW = 3
# The file explorer is a text window of the host's, with a blue title over a grey list.
EXPLORER_TITLE, EXPLORER_LIST = (200, 117), (200, 300)
EXPLORER_BLUE, EXPLORER_GREY = (0, 0, 152), (152, 152, 152)
BOOT_VARIABLE = re.compile(r"Boot[0-9A-F]{4}|BootOrder")
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
SETUP_MODE, BRISK_MODE = 450, 1
# The value of the platform form's resolution question.
RESOLUTION = (456, 208, 782, 236)
# The one button of a notice stands above the buttons of the save review.
NOTICE_BUTTON, AMBER = (495, 545), (0xF2, 0xB7, 0x00)


def test_host_forms_parse_and_a_saved_value_survives_a_reset(machine):
    machine.add_disk(bootable("host_forms"))
    machine.start()
    form_sets, pages, hidden, status = machine.wait_for_log(MODEL).groups()
    assert status == "Success"
    assert 2 <= int(form_sets) < int(pages) and int(hidden) > 0
    assert machine.wait_for_log(EDIT).groups() == ("", "Success", "Success")

    machine.reset()
    assert machine.wait_for_log(EDIT)[1] == "iqn.2026-01.example:saved"


def test_host_drivers_that_take_no_action_on_changing_are_still_told_of_the_change(machine):
    # The network card brings the IPv4 form.
    machine.config.network = ISOLATED_NETWORK
    machine.add_disk(bootable("host_form_callbacks"))
    machine.start()
    before = machine.wait_for_log(CALLBACKS + "before: DHCP (.*), address (.*)")
    assert before.groups() == ("hidden", "hidden")
    ticked = machine.wait_for_log(CALLBACKS + "ticked: (.*), value (.*), DHCP (.*), address (.*)")
    assert ticked.groups() == ("Success", "1", "shown", "shown")
    assert machine.wait_for_log(CALLBACKS + "committed: (.*)")[1] == "Success"
    reported = CALLBACKS + r"question (\d+), action (\d+): (.*), request (\d+)"
    calls = re.findall(reported, machine.log())
    changed = [call for call in calls if call[1] == str(CHANGED)]
    # The "Configured" checkbox, then the platform form's ACTION, which asks to submit and leave.
    assert len(changed) == 2, calls
    assert changed[1][2:] == ("Success", str(FORM_SUBMIT_EXIT))


def open_other_driver(machine, rows_above_last):
    """Opens a form of the host's drivers, which the Advanced tab lists above the board's last.
    The network card's drivers bring five of them."""
    machine.config.network = ISOLATED_NETWORK
    user = SetupUser(machine).power_on()
    user.click_tab("Advanced")
    user.press("end", *["up"] * rows_above_last, "ret")
    return user


def shows_file_explorer(screen):
    return (screen.getpixel(EXPLORER_TITLE), screen.getpixel(EXPLORER_LIST)) == (
        EXPLORER_BLUE, EXPLORER_GREY)


def test_the_host_file_explorer_comes_and_goes_and_every_other_page_stays(machine):
    # It changes a form set of its own while it is open, one of a class that setup has no page for.
    machine.config.network = ISOLATED_NETWORK
    user = SetupUser(machine).power_on()
    user.click_tab("Advanced")
    user.press("end")
    last_rows = machine.wait_for_still_screen(FORM).crop(FORM)

    user.press(*["up"] * RAM_DISK_FORM_ROW, "ret")
    machine.wait_for_still_screen(FORM)
    user.press(*["down"] * CREATE_FROM_FILE_ROW)
    machine.press("ret")
    machine.wait_for_screen(shows_file_explorer, "the file explorer")
    machine.press("esc")
    machine.wait_for_screen(lambda screen: not shows_file_explorer(screen), "the form again")
    user.press("esc", "end")
    after = machine.wait_for_still_screen(FORM)
    after.save(machine.config.state / "advanced_after_file_explorer.png")
    # The same rows, down to the lighting controller, the last.
    assert after.crop(FORM).tobytes() == last_rows.tobytes()


def test_user_defaults_kept_without_the_lighting_controller_keep_every_row_of_advanced(machine):
    # Kept when the other drivers' pages were one fewer; restored, they must not cut the list.
    machine.config.network = ISOLATED_NETWORK
    user = SetupUser(machine).power_on("no-lighting")
    user.confirm_exit_item(SAVE_USER_DEFAULTS_ROW)
    machine.stop()
    user.power_on("")
    user.click_tab("Advanced")
    user.press("end")
    last_rows = machine.wait_for_still_screen(FORM).crop(FORM)

    user.confirm_exit_item(RESTORE_USER_DEFAULTS_ROW)
    user.click_tab("Advanced")
    user.press("end")
    after = machine.wait_for_still_screen(FORM)
    after.save(machine.config.state / "advanced_after_user_defaults.png")
    assert after.crop(FORM).tobytes() == last_rows.tobytes()


def test_a_host_checkbox_that_its_driver_takes_no_action_on_is_ticked(machine):
    user = open_other_driver(machine, IPV4_FORM_ROW)
    # The title, "Configured" and the ACTION; ticking it shows DHCP and four address fields.
    assert form_lines(user) == 3
    user.press("down", "ret")
    assert form_lines(user) == 3 + 5


def test_the_host_platform_forms_commit_leaves_the_form(machine):
    user = open_other_driver(machine, PLATFORM_FORM_ROW)
    # The title, two resolution questions, and the ACTIONs to commit and to discard.
    assert form_lines(user) == 5
    user.press("down", "down", "ret")
    assert form_lines(user) > 5


def boot_variables(machine):
    """Each Boot#### and the BootOrder, as the variable store now holds them."""
    return {
        variable.name: variable.data
        for variable in machine.variables.all()
        if variable.guid == uuid.UUID(GLOBAL_GUID) and BOOT_VARIABLE.fullmatch(variable.name)
    }


def save_and_enter_again(user):
    """F10 and Ok: the save review saves, and the machine resets into setup again."""
    user.open_popup("f10")
    user.machine.press("ret")
    user.machine.wait_for_reset()
    user.enter_setup()


def test_saves_without_a_change_leave_the_boot_options_as_they_were(machine):
    # As `make run` has it, the network card brings the host's HTTP boot driver, which makes a boot
    # option of every configuration that it is sent. The disk has a boot option of the board's.
    machine.config.network = ISOLATED_NETWORK
    machine.add_disk(bootable("host_forms"))
    user = SetupUser(machine).power_on()
    before = boot_variables(machine)
    assert before, "the disk has no boot option"
    user.click_tab("Boot")
    shown = form_lines(user)

    for _ in range(3):
        save_and_enter_again(user)
    user.click_tab("Boot")
    assert form_lines(user) == shown
    assert boot_variables(machine) == before

    # A board setting that changes is written, and still no option is made: Boot Configuration,
    # whose Setup Mode becomes Brisk Mode.
    user.down()
    user.press("ret")
    user.down(3)
    user.press("ret", "down", "ret")
    user.open_popup("f10")
    machine.press("ret")
    machine.wait_for_reset()
    machine.stop()
    assert machine.variables.get("Setup", SETUP_GUID)[SETUP_MODE] == BRISK_MODE
    assert boot_variables(machine) == before


def test_a_commit_that_the_platform_driver_refuses_is_reported_and_the_value_stays(machine):
    user = open_other_driver(machine, PLATFORM_FORM_ROW)
    assert form_lines(user) == 5
    user.press("down")
    before = machine.screenshot().crop(RESOLUTION)
    user.press("ret", "down", "ret")
    chosen = machine.wait_for_still_screen(FORM_TEXT).crop(RESOLUTION)
    assert chosen.tobytes() != before.tobytes()

    # The driver keeps no value of its storage's name: setup says so, and stays on the form.
    user.press("down")
    machine.press("ret")
    machine.wait_for_screen(lambda screen: screen.getpixel(NOTICE_BUTTON) == AMBER, "the notice")
    machine.press("ret")
    user.wait_for_form()
    assert form_lines(user) == 5
    user.press("up")
    assert machine.wait_for_still_screen(FORM_TEXT).crop(RESOLUTION).tobytes() == chosen.tobytes()
