#!/usr/bin/python3
"""Compiles <subject>/<number>-<name>.svg files into the skin package or the SkinImage header.

The package, which the board's image protocol serves, is little-endian: "ZSKN", a 32-bit count,
that many {number, offset, size} rows of 32-bit values, then the PNG files.
"""

import argparse
import hashlib
import re
import struct
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

import build_step
import svg_render
from build_step import BuildError

SIGNATURE = b"ZSKN"
_ROW = struct.Struct("<III")


@dataclass
class SkinImage:
    number: int
    name: str
    path: Path


def find_images(folder):
    """The folder's images in the order of their numbers."""
    images = []
    owners = {}
    for path in sorted(folder.rglob("*.svg")):
        match = re.fullmatch(r"(\d+)-([a-z][a-z0-9]*(?:-[a-z0-9]+)*)", path.stem)
        if not match or not 0 < int(match.group(1)) <= 0xFFFF:
            raise BuildError(f"{path}: expected <number 1-65535>-<lower-case-name>.svg")
        name = "".join(word.capitalize() for word in match.group(2).split("-"))
        image = SkinImage(int(match.group(1)), name, path)
        for key in (image.number, image.name):
            if owners.setdefault(key, path) != path:
                raise BuildError(f"{path}: {key} is also {owners[key]}")
        images.append(image)
    return sorted(images, key=lambda image: image.number)


def render_cached(path, cache):
    cached = cache / f"{hashlib.sha256(path.read_bytes()).hexdigest()[:24]}.png"
    if cached.exists() and (png := cached.read_bytes()):
        return png
    png = svg_render.render(path)
    cached.write_bytes(png)
    return png


def build_package(images, cache):
    cache.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(4) as pool:
        files = list(pool.map(lambda image: render_cached(image.path, cache), images))
    index = SIGNATURE + struct.pack("<I", len(images))
    offset = len(index) + _ROW.size * len(images)
    for image, png in zip(images, files):
        index += _ROW.pack(image.number, offset, len(png))
        offset += len(png)
    return index + b"".join(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--package", type=Path)
    parser.add_argument("--header")
    args = parser.parse_args()

    images = find_images(args.folder)
    if args.header:
        numbers = {image.name: image.number for image in images}
        header = build_step.enum_header("resources/skin", "SkinImage", "uint32_t", numbers)
        build_step.write_if_changed(args.header, header)
    if args.package:
        package = build_package(images, args.package.parent / "skin_cache")
        build_step.write_if_changed(args.package, package)


if __name__ == "__main__":
    build_step.run(main)
