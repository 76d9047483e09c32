"""The Tool and Exit tabs, whose items are commands."""

import enum

from forms import Access, Form, Goto, Subtitle, Text, Verbatim
from parts import SEPARATOR, reading
from variables import BOARD_TOOLS, SETUP_ACTIONS, SHELL


class SetupAction(enum.IntEnum):
    SAVE_AND_EXIT = 1
    EXIT_WITHOUT_SAVING = 2
    SAVE = 3
    LOAD_PREVIOUS_VALUES = 4
    LOAD_DEFAULTS = 5
    SAVE_USER_DEFAULTS = 6
    RESTORE_USER_DEFAULTS = 7
    REVIEW_AND_RESET = 9
    RESET_WITHOUT_SAVING = 10
    BRISK_FLASH = 0x27


def _action(action, prompt, help, **common):
    return SETUP_ACTIONS.command(action, Goto(prompt=prompt, help=help, **common))


MEMORY_MODULES = Form(10082, "Memory Module Information", [
    Subtitle(Verbatim("DIMM_A1")),
    Text("Module", reading("DimmA1")),
    SEPARATOR,
    Subtitle(Verbatim("DIMM_B1")),
    Text("Module", reading("DimmB1")),
])

USER_PROFILE = Goto(prompt="Zelt User Profile", name="UserProfile", access=Access.VIEW,
                    help="Saves the settings to a USB drive, or loads them from one.")

TOOL = Form(10017, "Tool", [
    _action(SetupAction.BRISK_FLASH, "Zelt Brisk Flash",
            "Updates the firmware from a drive or from the internet.", access=Access.VIEW),
    BOARD_TOOLS.command(USER_PROFILE.id, USER_PROFILE),
    Goto(MEMORY_MODULES, help="What is fitted in each memory slot."),
])

EXIT = Form(10018, "Exit", [
    _action(SetupAction.REVIEW_AND_RESET, "Save Changes & Reset",
            "Lists what has changed, saves it and restarts the machine."),
    _action(SetupAction.SAVE_AND_EXIT, "Save Changes & Exit",
            "Saves, and restarts the machine only if a change needs it."),
    _action(SetupAction.EXIT_WITHOUT_SAVING, "Discard Changes & Exit",
            "Leaves setup without saving."),
    _action(SetupAction.RESET_WITHOUT_SAVING, "Discard Changes & Reset",
            "Restarts the machine without saving."),
    SEPARATOR,
    _action(SetupAction.SAVE, "Save Changes", "Saves, and stays in setup."),
    _action(SetupAction.LOAD_PREVIOUS_VALUES, "Discard Changes",
            "Returns every setting to its saved value."),
    _action(SetupAction.LOAD_DEFAULTS, "Load Optimized Defaults",
            "Returns every setting to its factory value.", access=Access.VIEW),
    _action(SetupAction.SAVE_USER_DEFAULTS, "Save as User Defaults",
            "Keeps the present settings as your own defaults.", access=Access.VIEW),
    _action(SetupAction.RESTORE_USER_DEFAULTS, "Restore User Defaults",
            "Returns every setting to your own defaults.", access=Access.VIEW),
    SEPARATOR,
    SHELL.command(1, Goto(prompt="Launch EFI Shell", access=Access.NONE,
                  help="Starts Shell.efi from the first drive that has it.")),
])
