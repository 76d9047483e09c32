"""Factory values: the NVAR default stores, and the variables of a board's first boot."""

import struct

from forms import ifr
from forms.variables import Lifetime, Variable

_STORES_GUID = "4599D26F-1A11-49B8-B91F-858745CFF824"
_STORES = {"StdDefaults": ifr.STANDARD_DEFAULT, "MfgDefaults": ifr.MANUFACTURING_DEFAULT}

_NO_LATER_VERSION = b"\xff\xff\xff"
_VALID_WITH_ASCII_NAME = 0x82
_NVAR_HEADER_SIZE = 11


def _default_value(variable, questions, default_id):
    value = bytearray(variable.size)
    for offset, byte in variable.preset.items():
        value[offset] = byte
    for question in questions:
        if question.storage and question.storage.variable is variable:
            default = question.stored_defaults().get(default_id, b"")
            value[question.storage.place:question.storage.place + len(default)] = default
    return bytes(value)


def _nvar_store(values):
    """Records from the start, and the table of their GUIDs growing down from the end."""
    guids = list(dict.fromkeys(variable.guid for variable in values))
    store = b""
    for variable, value in values.items():
        body = variable.name.encode("ascii") + b"\0" + value
        store += struct.pack("<4sH3sBB", b"NVAR", _NVAR_HEADER_SIZE + len(body), _NO_LATER_VERSION,
                             _VALID_WITH_ASCII_NAME, guids.index(variable.guid)) + body
    erased = b"\xff" * 16
    return store + erased + b"".join(map(ifr.guid, reversed(guids)))


def _default_values(compiled, default_id):
    return {
        variable: _default_value(variable, compiled.questions, default_id)
        for variable in compiled.formset.variables if variable.factory
    }


def factory_variables(setup, all_formsets):
    """What the board creates when it is missing, each as: GUID, 32-bit attributes, terminated
    UTF-16 name, 32-bit size, value. The default stores cover the `setup` formset alone."""
    values = {}
    for compiled in all_formsets:
        values.update(_default_values(compiled, ifr.STANDARD_DEFAULT))
    for name, default_id in _STORES.items():
        store = Variable(name, _STORES_GUID, 0, Lifetime.THIS_BOOT)
        values[store] = _nvar_store(_default_values(setup, default_id))
    return b"".join(
        ifr.guid(variable.guid) + struct.pack("<I", variable.attributes) +
        variable.name.encode("utf-16-le") + b"\0\0" + struct.pack("<I", len(value)) + value
        for variable, value in values.items())
