"""Where questions keep their values."""

import enum
import itertools
import struct
from dataclasses import dataclass
from typing import Union

from forms import ifr
from forms.ifr import Op


class Store(enum.Enum):
    EFI = enum.auto()  # a UEFI variable, which the setup driver reads and writes itself
    BUFFER = enum.auto()  # a block behind the owning driver's Config Access
    NAME_VALUE = enum.auto()  # named values behind it


class Lifetime(enum.Enum):
    """(variable attributes, the setup driver's cache flags)"""

    SETTING = (7, 0)  # kept across resets
    PRIVATE_SETTING = (3, 0)  # the same, hidden from the operating system
    THIS_BOOT = (2, 0)
    READ_ONLY = (2, 0x2)  # setup never writes it
    CACHE_ONLY = (2, 0x6)  # exists only inside setup


_EFI_VARSTORE_FLAG = 0x1000
_varstore_ids = itertools.count(1)


class Variable:
    """`factory` variables are in the default stores, and the board creates them when missing;
    `preset` gives {offset: byte} for bytes that no question covers."""

    def __init__(self, name, guid, size, lifetime=Lifetime.SETTING, *, store=Store.EFI,
                 varstore_id=None, factory=False, preset=None):
        self.name, self.guid, self.size, self.store = name, guid, size, store
        self.attributes, self.cache_flags = lifetime.value
        self.id = varstore_id or next(_varstore_ids)
        self.factory = factory
        self.preset = preset or {}

    def __getitem__(self, place):
        return Field(self, place)

    def declaration(self):
        guid, name = ifr.guid(self.guid), self.name.encode("ascii") + b"\0"
        if self.store is Store.BUFFER:
            return ifr.opcode(Op.VARSTORE, guid + ifr.words(self.id, self.size) + name)
        if self.store is Store.NAME_VALUE:
            return ifr.opcode(Op.VARSTORE_NAME_VALUE, ifr.words(self.id) + guid)
        fields = struct.pack("<H16sIH", self.id, guid, self.attributes, self.size)
        return ifr.opcode(Op.VARSTORE_EFI, fields + name)

    def record(self):
        """Its VARIABLE_INFO in the setup-data section."""
        flags = self.cache_flags | (_EFI_VARSTORE_FLAG if self.store is Store.EFI else 0)
        return struct.pack("<16s80sIII12xH6x", ifr.guid(self.guid), ifr.utf16_field(self.name, 80),
                           self.attributes, self.id, flags, self.size)


@dataclass
class Field:
    variable: Variable
    place: Union[int, str]  # a byte offset, or the name in a name/value store
