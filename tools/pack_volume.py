#!/usr/bin/python3
"""Packs setup.fv: the driver's file with its setup data, and the files that the driver reads."""

import argparse
from pathlib import Path

import build_step
import firmware_volume as fv
import svg_render
from build_step import BuildError

DRIVER_FILE_GUID = "3E5B9C71-64AD-4F08-B2C6-81D07A4E95F2"
SETUP_DATA_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"


def driver_file(image, setup_data):
    """The native build has no image: the simulator starts the linked-in driver for this file."""
    sections = [fv.name_section("ZeltSetup")]
    if image:
        sections.append(fv.section(fv.SECTION_PE32, image.read_bytes()))
    if setup_data:
        body = fv.guid_bytes(SETUP_DATA_GUID) + setup_data.read_bytes()
        sections.append(fv.section(fv.SECTION_FREEFORM_SUBTYPE_GUID, body))
    return fv.file(DRIVER_FILE_GUID, fv.FILE_DRIVER, sections)


def image_files(index):
    """One file for each "GUID format picture.svg" line of the index."""
    files = []
    for number, line in enumerate(index.read_text().splitlines(), 1):
        fields = line.partition("#")[0].split()
        if not fields:
            continue
        if len(fields) != 3 or fields[1] not in svg_render.FORMATS:
            raise BuildError(f"{index}:{number}: expected GUID, png|bmp|jpeg and a file name")
        guid, image_format, name = fields
        files.append(fv.raw_file(guid, svg_render.render(index.parent / name, image_format)))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output")
    parser.add_argument("--driver", type=Path, help="the PE32+ image")
    parser.add_argument("--setup-data", type=Path, help="the section's body, without its GUID")
    parser.add_argument("--images", type=Path, help="index of pictures stored as files")
    parser.add_argument("--raw", nargs=2, action="append", default=[], metavar=("GUID", "FILE"))
    args = parser.parse_args()

    files = [driver_file(args.driver, args.setup_data)]
    files += [fv.raw_file(guid, Path(path).read_bytes()) for guid, path in args.raw]
    if args.images:
        files += image_files(args.images)
    build_step.write_if_changed(args.output, fv.volume(files))


if __name__ == "__main__":
    build_step.run(main)
