"""The reference board's formsets, as tools/compile_forms.py takes them."""

from advanced_tab import ADVANCED
from boot_tab import BOOT, DELETABLE_FLAGS
from forms import ALWAYS, Form, FormSet, Goto, SuppressIf, Verbatim
from lighting import LIGHTING, LIGHTING_TESTED
from main_tab import DRIVE_FLAGS, MAIN
from monitor_tab import MONITOR
from parts import USER_LEVEL
from tool_and_exit_tabs import EXIT, TOOL
from tuning_tab import TUNING
from variables import SETUP_FORMSET_GUID, SPECIAL_RECORDS, VARIABLES

# Conditions can only test questions. These exist for that alone, on a form that setup never shows.
HIDDEN = Form(10005, Verbatim(" "), [
    SuppressIf(ALWAYS, [USER_LEVEL, *DRIVE_FLAGS, *DELETABLE_FLAGS,
                        *(special.counter for special in SPECIAL_RECORDS)]),
])

# The driver fills this tab with the user's favourites.
STARLIST = Form(10003, "Starlist", [SuppressIf(ALWAYS, [Goto(HIDDEN)])])

TABS = Form(10001, "Setup", [Goto(tab) for tab in (STARLIST, MAIN, TUNING, ADVANCED, MONITOR, BOOT, TOOL, EXIT)])

SETUP_FORMSET = FormSet(SETUP_FORMSET_GUID, "Setup", "The settings of the board.", TABS, VARIABLES)

PACKAGE_LISTS = {"setup": SETUP_FORMSET, "lighting": LIGHTING, "lighting_tested": LIGHTING_TESTED}
