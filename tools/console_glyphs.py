#!/usr/bin/python3
"""Draws the text console's glyphs for our languages into an HII simple font package list.

A firmware's text console draws only the glyphs that its HII database holds, and the host brings
Latin ones alone. The board publishes this list, so that POST's text screens can be read in every
language. Characters of East Asian width take a wide glyph of 16 x 19 pixels, all others a narrow
one of 8 x 19. Plain ASCII is left to the host's own font.
"""

import argparse
import struct
import unicodedata
import uuid
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from build_step import BuildError, run, write_if_changed
from hii_packages import package, package_list

PACKAGE_SIMPLE_FONTS = 0x07
GLYPH_HEIGHT = 19
NARROW_WIDTH = 8
WIDE_WIDTH = 16
GLYPH_WIDE = 0x02  # the attribute bit of a wide glyph
NARROW_GLYPH = struct.Struct("<HB19s")  # UnicodeWeight, Attributes, GlyphCol1
WIDE_GLYPH = struct.Struct("<HB19s19s3x")  # ... GlyphCol2, Pad
PACKAGE_LIST_GUID = uuid.UUID("5B9E2A61-3C7D-4F08-9A1E-6D2C8B4F7E03")

# The text screens' frames, scroll bars and marks, should the host lack them.
DRAWING_CHARACTERS = "─│┌┐└┘├┤█░▲▼◄►"
EM_PIXELS = 16  # the size the font is drawn at; a glyph that would not fit is drawn smaller
BASELINE = 15  # pixel rows above the baseline, as in the host's Latin glyphs
INK_THRESHOLD = 110  # of 255: darker antialiased pixels are left out


def is_wide(character):
    return unicodedata.east_asian_width(character) in ("W", "F")


def wanted_characters(texts):
    characters = set(DRAWING_CHARACTERS)
    for text in texts:
        characters.update(c for c in text if ord(c) > 0x7E and ord(c) < 0xFFF0
                          and (c.isprintable() or c.isspace()))
    return sorted(characters)


def draw_cell(font_path, character, width):
    """The cell's pixels as rows of booleans, the glyph centred on its advance."""
    for size in range(EM_PIXELS, 7, -1):
        font = ImageFont.truetype(str(font_path), size, index=0)
        left, top, right, bottom = font.getbbox(character, anchor="ls")
        if right - left <= width and -top <= BASELINE and bottom <= GLYPH_HEIGHT - BASELINE:
            break
    if character in DRAWING_CHARACTERS:
        return draw_line_art(character, width)
    image = Image.new("L", (width, GLYPH_HEIGHT), 0)
    x = (width - (right - left)) // 2 - left
    ImageDraw.Draw(image).text((x, BASELINE), character, font=font, fill=255, anchor="ls")
    return [[image.getpixel((column, row)) >= INK_THRESHOLD for column in range(width)]
            for row in range(GLYPH_HEIGHT)]


def draw_line_art(character, width):
    """Frames and marks drawn by rule, so that neighbouring cells join up."""
    middle_x, middle_y = width // 2 - 1, GLYPH_HEIGHT // 2
    rows = [[False] * width for _ in range(GLYPH_HEIGHT)]

    def fill(x0, x1, y0, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                rows[y][x] = True

    up, down, left, right = {
        "─": (0, 0, 1, 1), "│": (1, 1, 0, 0), "┌": (0, 1, 0, 1), "┐": (0, 1, 1, 0),
        "└": (1, 0, 0, 1), "┘": (1, 0, 1, 0), "├": (1, 1, 0, 1), "┤": (1, 1, 1, 0),
    }.get(character, (0, 0, 0, 0))
    if left:
        fill(0, middle_x + 1, middle_y, middle_y + 1)
    if right:
        fill(middle_x, width, middle_y, middle_y + 1)
    if up:
        fill(middle_x, middle_x + 1, 0, middle_y + 1)
    if down:
        fill(middle_x, middle_x + 1, middle_y, GLYPH_HEIGHT)
    if character == "█":
        fill(0, width, 0, GLYPH_HEIGHT)
    elif character == "░":
        for y in range(GLYPH_HEIGHT):
            for x in range(width):
                rows[y][x] = (x + 2 * y) % 4 == 0
    elif character in "▲▼":
        for step in range(width // 2):
            y = 6 + step if character == "▲" else 12 - step
            fill(width // 2 - 1 - step, width // 2 + step, y, y + 1)
    elif character in "◄►":
        for step in range(width // 2):
            x = 1 + step if character == "◄" else width - 2 - step
            fill(x, x + 1, middle_y - step, middle_y + step + 1)
    return rows


def column_bytes(rows, first_column):
    """One byte a row for eight columns, the leftmost in the high bit."""
    return bytes(sum(128 >> bit for bit in range(8) if row[first_column + bit]) for row in rows)


def simple_font_package(font_path, characters):
    narrow = []
    wide = []
    for character in characters:
        code = ord(character)
        if code > 0xFFFF:
            raise BuildError(f"U+{code:X} is outside the console's character set")
        if is_wide(character):
            rows = draw_cell(font_path, character, WIDE_WIDTH)
            wide.append(WIDE_GLYPH.pack(code, GLYPH_WIDE, column_bytes(rows, 0),
                                        column_bytes(rows, 8)))
        else:
            rows = draw_cell(font_path, character, NARROW_WIDTH)
            narrow.append(NARROW_GLYPH.pack(code, 0, column_bytes(rows, 0)))
    body = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow) + b"".join(wide)
    return package(PACKAGE_SIMPLE_FONTS, body)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("font", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--text-from", type=Path, nargs="+", required=True,
                        help="UTF-8 files whose characters the console must draw")
    parser.add_argument("--preview", type=Path, help="a PNG of every glyph, to look at")
    arguments = parser.parse_args()

    characters = wanted_characters(file.read_text(encoding="utf-8") for file in arguments.text_from)
    packed = simple_font_package(arguments.font, characters)
    write_if_changed(arguments.output,
                     package_list(PACKAGE_LIST_GUID, [packed]))
    if arguments.preview:
        save_preview(arguments.font, characters, arguments.preview)


def save_preview(font_path, characters, path):
    per_row = 64
    image = Image.new("1", (per_row * WIDE_WIDTH, (len(characters) // per_row + 1) * GLYPH_HEIGHT))
    for index, character in enumerate(characters):
        width = WIDE_WIDTH if is_wide(character) else NARROW_WIDTH
        rows = draw_cell(font_path, character, width)
        left, top = index % per_row * WIDE_WIDTH, index // per_row * GLYPH_HEIGHT
        for y, row in enumerate(rows):
            for x, ink in enumerate(row):
                image.putpixel((left + x, top + y), int(ink))
    image.save(path)


if __name__ == "__main__":
    run(main)
