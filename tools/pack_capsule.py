#!/usr/bin/python3
"""Packs a firmware update for the reference board; board/flash/firmware_image.h has the format."""

import argparse
import hashlib
import lzma
import struct
from dataclasses import dataclass
from pathlib import Path

import build_step
import firmware_volume as fv
from build_step import BuildError

FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
FIRMWARE_IMAGE_CAPSULE = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
CAPSULE_HEADER_SIZE = 2048

_INNER_VOLUME_FILE = "5D0C1B7E-6F43-4E58-9A21-C37B84E0F6D9"
_FILE_VOLUME_IMAGE = 0x0B
_SECTION_COMPRESSION = 0x01
_SECTION_VOLUME_IMAGE = 0x17
_COMPRESSION_LZMA = 2
_PERSIST_ACROSS_RESET = 0x10000


@dataclass
class Identity:
    model: str = "D450U-TALMOR"
    version: str = "2001"
    date: str = "03/16/2020"

    def pack(self):
        if len(self.model) > 31 or len(self.version) != 4 or len(self.date) != 10:
            raise BuildError("expected a model of up to 31 characters, NNNN and MM/DD/YYYY")
        texts = (self.model, self.version[:2], self.version[2:], self.date)
        return struct.pack("32s4s4s12s", *(text.encode("ascii") for text in texts))


def lzma_alone(data):
    """The data in the .lzma format."""
    return lzma.compress(data, lzma.FORMAT_ALONE, preset=1)


def lzma_section(sections, compress=lzma_alone):
    data = fv.join_sections(sections)
    packed = compress(data)
    # Encoders of the .lzma format leave the header's size open.
    packed = packed[:5] + struct.pack("<Q", len(data)) + packed[13:]
    return fv.section(_SECTION_COMPRESSION, struct.pack("<IB", len(data), _COMPRESSION_LZMA) + packed)


def flash_driver_volume(driver, compress=lzma_alone):
    """The driver, in a volume that lies compressed in a file of another."""
    inner = fv.volume([fv.file(FLASH_DRIVER_FILE, fv.FILE_DRIVER, [fv.section(fv.SECTION_PE32, driver)])])
    packed = lzma_section([fv.section(_SECTION_VOLUME_IMAGE, inner)], compress)
    return fv.volume([fv.file(_INNER_VOLUME_FILE, _FILE_VOLUME_IMAGE, [packed])])


def firmware_image(volumes, driver, identity=Identity(), compress=lzma_alone):
    """What ends up in the flash chip. The driver comes last: a file that is cut short has none.
    `compress` makes the .lzma stream in which the driver's volume lies."""
    contents = b"".join(volumes) + flash_driver_volume(driver, compress)
    if len(contents) % fv.BLOCK_SIZE:
        raise BuildError(f"a volume is not made of {fv.BLOCK_SIZE}-byte blocks")
    header = b"ZELT-FW1" + struct.pack("<I", fv.BLOCK_SIZE + len(contents)) + identity.pack()
    header += hashlib.sha256(contents).digest()
    header += hashlib.sha256(header).digest()
    return header.ljust(fv.BLOCK_SIZE, b"\xff") + contents


def capsule(image):
    header = struct.pack(
        "<16sIIIH", fv.guid_bytes(FIRMWARE_IMAGE_CAPSULE), CAPSULE_HEADER_SIZE,
        _PERSIST_ACROSS_RESET, CAPSULE_HEADER_SIZE + len(image), CAPSULE_HEADER_SIZE,
    )
    return header.ljust(CAPSULE_HEADER_SIZE, b"\0") + image


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("--flash-driver", type=Path, required=True)
    parser.add_argument("--volume", type=Path, action="append", default=[])
    parser.add_argument("--model", default=Identity.model)
    parser.add_argument("--version", default=Identity.version)
    parser.add_argument("--date", default=Identity.date)
    args = parser.parse_args()

    volumes = [path.read_bytes() for path in args.volume]
    identity = Identity(args.model, args.version, args.date)
    image = firmware_image(volumes, args.flash_driver.read_bytes(), identity)
    build_step.write_if_changed(args.output, capsule(image))


if __name__ == "__main__":
    build_step.run(main)
