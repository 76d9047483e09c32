"""Reads and presets the non-volatile variables in the flash image of the host firmware."""

import struct
import uuid
from typing import NamedTuple

GLOBAL_GUID = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
NON_VOLATILE_BOOT_RUNTIME = 7

# The host locks or resets these, so the board keeps them under its own GUID
# (board/variables/kept_variables.cpp). Tests use the global names and need not care.
BOARD_KEPT_GUID = "B7C41E52-0F96-4D3A-8E27-5AC9D1F3608B"
BOARD_KEPT_NAMES = ("PlatformLang", "Timeout")

_VOLUME_HEADER_LENGTH_OFFSET = 48
_STORE_HEADER = struct.Struct("<16xI8x")
_RECORD = struct.Struct("<HBxI28xII16s")  # start mark, state, attributes, name size, size, GUID
_START_MARK = 0x55AA
_STATE_OFFSET = 2
_LIVE_STATES = (0x3F, 0x3E)  # added; added and about to be replaced
_DELETED = 0x3C
_UNWRITTEN = 0xFF


class Variable(NamedTuple):
    name: str
    guid: uuid.UUID
    attributes: int
    data: bytes
    offset: int


def _stored_guid(name, guid):
    kept = uuid.UUID(str(guid)) == uuid.UUID(GLOBAL_GUID) and name in BOARD_KEPT_NAMES
    return uuid.UUID(BOARD_KEPT_GUID if kept else str(guid))


class VariableStore:
    """Read at any time; write only while no machine runs on the store."""

    def __init__(self, path):
        self.path = path

    def _scan(self):
        """The live variables and the offset of the free space."""
        image = self.path.read_bytes()
        (start,) = struct.unpack_from("<H", image, _VOLUME_HEADER_LENGTH_OFFSET)
        end = start + _STORE_HEADER.unpack_from(image, start)[0]
        offset = start + _STORE_HEADER.size
        variables = []
        while offset + _RECORD.size <= end:
            mark, state, attributes, name_size, size, guid = _RECORD.unpack_from(image, offset)
            if mark != _START_MARK:
                break
            if state == _UNWRITTEN:
                # The power went while this header was written: nothing follows it.
                name_size = size = 0
            data_offset = offset + _RECORD.size + name_size
            if state in _LIVE_STATES:
                name = image[offset + _RECORD.size : data_offset - 2].decode("utf-16-le")
                data = image[data_offset : data_offset + size]
                variables.append(Variable(name, uuid.UUID(bytes_le=guid), attributes, data, offset))
            offset = (data_offset + size + 3) & ~3
        return variables, offset

    def all(self):
        return self._scan()[0]

    def find(self, name, guid=GLOBAL_GUID):
        key = (name, _stored_guid(name, guid))
        return next((item for item in reversed(self.all()) if item[:2] == key), None)

    def get(self, name, guid=GLOBAL_GUID):
        """The variable's bytes, or None."""
        variable = self.find(name, guid)
        return variable.data if variable else None

    def set(self, name, data, guid=GLOBAL_GUID, attributes=NON_VOLATILE_BOOT_RUNTIME):
        """Replaces the variable; empty data deletes it."""
        old = self.find(name, guid)
        _, free = self._scan()
        with open(self.path, "r+b") as image:
            if old:
                image.seek(old.offset + _STATE_OFFSET)
                image.write(bytes([_DELETED]))
            if data:
                encoded = name.encode("utf-16-le") + b"\0\0"
                header = _RECORD.pack(_START_MARK, _LIVE_STATES[0], attributes, len(encoded),
                                      len(data), _stored_guid(name, guid).bytes_le)
                image.seek(free)
                image.write(header + encoded + data)
