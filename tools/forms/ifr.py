"""The opcodes of the internal forms representation."""

import enum
import struct
import uuid


class Op(enum.IntEnum):
    FORM = 0x01
    SUBTITLE = 0x02
    TEXT = 0x03
    ONE_OF = 0x05
    CHECKBOX = 0x06
    NUMERIC = 0x07
    PASSWORD = 0x08
    ONE_OF_OPTION = 0x09
    SUPPRESS_IF = 0x0A
    ACTION = 0x0C
    RESET_BUTTON = 0x0D
    FORM_SET = 0x0E
    REF = 0x0F
    NO_SUBMIT_IF = 0x10
    INCONSISTENT_IF = 0x11
    EQ_ID_VAL = 0x12
    EQ_ID_ID = 0x13
    EQ_ID_VAL_LIST = 0x14
    AND = 0x15
    OR = 0x16
    NOT = 0x17
    GRAY_OUT_IF = 0x19
    DATE = 0x1A
    TIME = 0x1B
    STRING = 0x1C
    REFRESH = 0x1D
    DISABLE_IF = 0x1E
    ORDERED_LIST = 0x23
    VARSTORE = 0x24
    VARSTORE_NAME_VALUE = 0x25
    VARSTORE_EFI = 0x26
    END = 0x29
    GREATER_THAN = 0x31
    MULTIPLY = 0x3C
    QUESTION_REF1 = 0x40
    UINT64 = 0x45
    TRUE = 0x46
    VALUE = 0x5A
    DEFAULT = 0x5B
    DEFAULTSTORE = 0x5C
    GUID = 0x5F


class ValueType(enum.IntEnum):
    UINT8 = 0
    UINT16 = 1
    UINT32 = 2
    UINT64 = 3
    BOOLEAN = 4
    STRING = 7
    OTHER = 8


NUMBER_TYPES = {1: ValueType.UINT8, 2: ValueType.UINT16, 4: ValueType.UINT32, 8: ValueType.UINT64}

STANDARD_DEFAULT = 0
MANUFACTURING_DEFAULT = 0x20  # not the usual 1: this is the id that the driver looks for

_SCOPE = 0x80


def opcode(op, body=b"", scope=False):
    return bytes([op, (2 + len(body)) | (_SCOPE if scope else 0)]) + body


def scoped(op, body, children):
    return opcode(op, body, scope=True) + children + opcode(Op.END)


def count_opcodes(code):
    count = offset = 0
    while offset < len(code):
        offset += code[offset + 1] & ~_SCOPE
        count += 1
    return count


def words(*values):
    return struct.pack(f"<{len(values)}H", *values)


def number(value, width):
    return value.to_bytes(width, "little", signed=value < 0)


def guid(text):
    return uuid.UUID(text).bytes_le


def utf16_field(text, size):
    return text.encode("utf-16-le").ljust(size, b"\0")
