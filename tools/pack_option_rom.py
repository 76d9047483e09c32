#!/usr/bin/python3
"""Wraps an EFI driver as the option ROM of QEMU's PCI test device."""

import argparse
import struct
from pathlib import Path

import build_step

VENDOR_ID = 0x1B36
DEVICE_ID = 0x0005

_UNIT = 512
_ROM_SIGNATURE = 0xAA55
_EFI_SIGNATURE = 0x0EF1
_BOOT_SERVICE_DRIVER = 11
_MACHINE_X64 = 0x8664
_CODE_TYPE_EFI = 3
_LAST_IMAGE = 0x80
_ROM_HEADER = struct.Struct("<HHIHH10xHH2x")
_PCI_DATA = struct.Struct("<4sHH2xH4xH2xBB2x")


def option_rom(image):
    units = 1 + -(-len(image) // _UNIT)  # the headers have the first unit to themselves
    headers = _ROM_HEADER.pack(
        _ROM_SIGNATURE, units, _EFI_SIGNATURE, _BOOT_SERVICE_DRIVER, _MACHINE_X64, _UNIT,
        _ROM_HEADER.size,
    ) + _PCI_DATA.pack(
        b"PCIR", VENDOR_ID, DEVICE_ID, _PCI_DATA.size, units, _CODE_TYPE_EFI, _LAST_IMAGE
    )
    return (headers.ljust(_UNIT, b"\0") + image).ljust(units * _UNIT, b"\0")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("image", type=Path)
    parser.add_argument("output")
    args = parser.parse_args()
    build_step.write_if_changed(args.output, option_rom(args.image.read_bytes()))


if __name__ == "__main__":
    build_step.run(main)
