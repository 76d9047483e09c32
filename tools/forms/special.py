"""Special records. They turn an item into a command, or into one row for each entry of a list.

The driver finds an item's record through its condition: the record is the one with the GUID of the
variable that the condition tests, and the value that it tests for is the command's number.
"""

import enum
import struct

from forms import ifr
from forms.statements import Numeric, SuppressIf

_COMMAND = 0x01
_LAUNCH_PATH = 0x04
_EACH_ENTRY = 0xFFFF


class Special(enum.IntEnum):
    NONE = 0
    BOOT_ENTRY = 1
    SETUP_ACTION = 2
    NOTIFY_DRIVER = 3
    LANGUAGE = 5
    BBS_GROUP = 7
    DRIVE_SECURITY = 8
    OTHER_DRIVERS_PAGES = 14
    DRIVER_HEALTH = 16
    CONTROLLER_HEALTH = 17
    DRIVER_OPTION = 18


class SpecialRecord:
    """`variable` begins with the 16-bit length of the list. `counter`, the question on that number,
    has to stand on some form."""

    def __init__(self, variable, kind=Special.NONE, *, command=False, paths=()):
        self.variable, self.kind, self.paths = variable, kind, paths
        self.flags = (_COMMAND if command else 0) | (_LAUNCH_PATH if paths else 0)
        self.counter = Numeric(None, variable[0], 0, 0xFFFF, width=2, default=None)

    def for_each(self, item):
        return SuppressIf(self.counter == _EACH_ENTRY, [item])

    def command(self, number, item):
        return SuppressIf(self.counter == number, [item])

    def record(self):
        paths = ifr.utf16_field("|".join(self.paths), 80)
        return struct.pack("<16s80sII", ifr.guid(self.variable.guid), paths, self.flags, self.kind)
