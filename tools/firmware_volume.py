"""Sections, files and volumes of the PI firmware file system (version 2)."""

import struct
import uuid

from build_step import BuildError

FILE_FREEFORM = 0x02
FILE_DRIVER = 0x07

SECTION_PE32 = 0x10
SECTION_USER_INTERFACE = 0x15
SECTION_FREEFORM_SUBTYPE_GUID = 0x18
SECTION_RAW = 0x19

BLOCK_SIZE = 4096

_FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
_ERASED = b"\xff"
_VOLUME_ATTRIBUTES = 0x0003_0C06  # 8-byte aligned, erased bits are 1, memory mapped, readable
_VOLUME_HEADER = struct.Struct("<16x16sQ4sIHHHxBII8x")
_VOLUME_REVISION = 2
_FILE_HEADER_SIZE = 24
_FILE_DATA_NOT_SUMMED = 0xAA
_FILE_STATE_VALID = 0xF8  # under construction, header valid and data valid, inverted


def guid_bytes(guid):
    return uuid.UUID(str(guid)).bytes_le


def _size24(size):
    if size >= 0xFFFFFF:
        raise BuildError(f"{size} bytes do not fit a firmware file")
    return size.to_bytes(3, "little")


def _pad(data, alignment, filler):
    return data + filler * (-len(data) % alignment)


def section(section_type, data):
    return _size24(4 + len(data)) + bytes([section_type]) + data


def name_section(name):
    return section(SECTION_USER_INTERFACE, name.encode("utf-16-le") + b"\0\0")


def join_sections(sections):
    """Aligns each section to 4 bytes. Padding after the last one would hide the whole file."""
    data = b""
    for item in sections:
        data = _pad(data, 4, b"\0") + item
    return data


def file(guid, file_type, sections):
    data = join_sections(sections)
    name = guid_bytes(guid)
    kind_and_size = bytes([file_type, 0]) + _size24(_FILE_HEADER_SIZE + len(data))
    checksums = bytes([-sum(name + kind_and_size) & 0xFF, _FILE_DATA_NOT_SUMMED])
    return name + checksums + kind_and_size + bytes([_FILE_STATE_VALID]) + data


def raw_file(guid, data):
    """A file whose one raw section holds the data."""
    return file(guid, FILE_FREEFORM, [section(SECTION_RAW, data)])


def volume(files):
    """A volume of whole blocks. It ends in free space, which tells readers that no file follows."""
    body = b"".join(_pad(item, 8, _ERASED) for item in files) + _ERASED * _FILE_HEADER_SIZE
    blocks = -(-(_VOLUME_HEADER.size + len(body)) // BLOCK_SIZE)

    def header(checksum):
        return _VOLUME_HEADER.pack(
            guid_bytes(_FILE_SYSTEM_2), blocks * BLOCK_SIZE, b"_FVH", _VOLUME_ATTRIBUTES,
            _VOLUME_HEADER.size, checksum, 0, _VOLUME_REVISION, blocks, BLOCK_SIZE,
        )

    checksum = -sum(word for (word,) in struct.iter_unpack("<H", header(0))) & 0xFFFF
    return _pad(header(checksum) + body, BLOCK_SIZE, _ERASED)
