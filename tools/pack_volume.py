#!/usr/bin/python3
"""Packs setup.fv: the driver's file with its setup data, and the files that the driver reads."""

import argparse
import re
from pathlib import Path

import build_step
import firmware_volume as fv
import svg_render
from build_step import BuildError

DRIVER_FILE_GUID = "3E5B9C71-64AD-4F08-B2C6-81D07A4E95F2"
SETUP_DATA_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"

# The header that names the files of the POST screen's pictures, which POST decodes itself.
POST_PICTURES_HEADER = Path(__file__).resolve().parent.parent / "platform/protocols/post_images.h"
JPEG_START = b"\xff\xd8"
JPEG_BASELINE_FRAME, JPEG_PROGRESSIVE_FRAME = 0xC0, 0xC2
JPEG_SCAN, JPEG_END = 0xDA, 0xD9
# Markers that stand alone, without a length: the start of the image, and restarts.
JPEG_MARKERS_WITHOUT_LENGTH = {0x01, 0xD8, *range(0xD0, 0xD8)}
# Start of frame, for each kind of coding; C4, C8 and CC in their range are other segments.
JPEG_FRAMES = set(range(0xC0, 0xD0)) - {0xC4, 0xC8, 0xCC}


def post_picture_files():
    """{GUID: name} of the files that POST draws."""
    pattern = r'(\w+_FILE_GUID) =\s*"([0-9A-Fa-f-]+)"_guid'
    found = re.findall(pattern, POST_PICTURES_HEADER.read_text())
    return {guid.upper(): name for name, guid in found}


def jpeg_frame_kind(data):
    """The code of the first frame header, or None when the markers end or break before one."""
    position = len(JPEG_START)
    while position + 4 <= len(data) and data[position] == 0xFF:
        code = data[position + 1]
        if code in JPEG_FRAMES:
            return code
        if code in (JPEG_SCAN, JPEG_END):
            return None
        if code in JPEG_MARKERS_WITHOUT_LENGTH:
            position += 2
        else:
            position += 2 + int.from_bytes(data[position + 2:position + 4], "big")
    return None


def post_picture_fault(data):
    """Why POST could not decode the picture, or None when it is a BMP or a baseline JPEG."""
    if data.startswith(b"BM"):
        return None
    if data.startswith(b"\x89PNG"):
        return "a PNG file"
    if not data.startswith(JPEG_START):
        return "neither a BMP nor a JPEG file"
    frame = jpeg_frame_kind(data)
    if frame is None:
        return "a JPEG file without a frame header"
    if frame == JPEG_PROGRESSIVE_FRAME:
        return "a progressive JPEG file"
    if frame != JPEG_BASELINE_FRAME:
        return f"a JPEG file of frame type {frame:02X}, not baseline"
    return None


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
    post_pictures = post_picture_files()
    files = []
    for number, line in enumerate(index.read_text().splitlines(), 1):
        fields = line.partition("#")[0].split()
        if not fields:
            continue
        if len(fields) != 3 or fields[1] not in svg_render.FORMATS:
            raise BuildError(f"{index}:{number}: expected GUID, png|bmp|jpeg and a file name")
        guid, image_format, name = fields
        picture = svg_render.render(index.parent / name, image_format)
        if guid.upper() in post_pictures and (fault := post_picture_fault(picture)):
            raise BuildError(
                f"{index}:{number}: POST cannot decode {name} stored as {image_format}, {fault}: "
                f"{post_pictures[guid.upper()]} is a picture of the POST screen, which must be "
                "bmp or baseline jpeg")
        files.append(fv.raw_file(guid, picture))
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
