#!/usr/bin/python3
"""Cuts a TrueType font down to the characters that setup shows.

Hinting instructions and layout tables go too: the driver hints glyphs itself and places them one
by one.
"""

import argparse
import io
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

from build_step import BuildError, run, write_if_changed

KEPT_TABLES = {"GlyphOrder", "OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name",
               "post"}


def subset_font(source, characters):
    """The bytes of a font with those of the code points that the source's first face has."""
    font = TTFont(source, fontNumber=0, recalcTimestamp=False)
    # The source's typographic apostrophe is as wide as a Chinese character, and tears words apart.
    for table in font["cmap"].tables:
        if ord("’") in table.cmap:
            table.cmap[ord("’")] = table.cmap[ord("'")]
    options = subset.Options(hinting=False, notdef_outline=True, layout_features=[],
                             name_IDs=["*"], drop_tables=list(set(font.keys()) - KEPT_TABLES))
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    output = io.BytesIO()
    font.save(output)
    return output.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--unicodes", default="", help="hexadecimal ranges: 20-7E,B0")
    parser.add_argument("--text-from", type=Path, nargs="*", default=[],
                        help="UTF-8 files whose characters must be there, and are kept too")
    arguments = parser.parse_args()

    characters = set(subset.parse_unicodes(arguments.unicodes))
    available = TTFont(arguments.source, fontNumber=0).getBestCmap()
    for file in arguments.text_from:
        text = file.read_text(encoding="utf-8")
        missing = sorted({c for c in text if c.isprintable() and ord(c) not in available})
        if missing:
            raise BuildError(f"{file}: the font has no {' '.join(missing)}")
        characters.update(map(ord, text))
    write_if_changed(arguments.output, subset_font(arguments.source, characters))


if __name__ == "__main__":
    run(main)
