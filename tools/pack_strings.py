#!/usr/bin/python3
"""Compiles the driver's catalogues into its HII package list and the StringId header.

en-US.po defines the strings: msgctxt is the name, msgid the text, and a "#. id: N" comment fixes
the id. The other catalogues translate them by name.
"""

import argparse
import itertools
import re
from pathlib import Path

import build_step
import hii_packages
import po_file
import translations
from build_step import BuildError

PACKAGE_LIST_GUID = "6f0d1c5e-83b7-4a52-9c41-d7e25a90b3f8"


def assign_ids(entries):
    """{name: id}. Strings without a fixed id follow the highest fixed one, in file order."""
    highest = max((entry.fixed_id or 0 for entry in entries), default=0)
    free_ids = itertools.count(max(highest, hii_packages.LANGUAGE_NAME_ID) + 1)
    names = {}
    ids = {}
    for entry in entries:
        name = entry.msgctxt or ""
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
            raise BuildError(f"{entry.where}: msgctxt must be an UpperCamelCase name")
        if name in ids:
            raise BuildError(f"{entry.where}: the name {name} is used twice")
        string_id = next(free_ids) if entry.fixed_id is None else entry.fixed_id
        if string_id <= hii_packages.LANGUAGE_NAME_ID:
            raise BuildError(f"{entry.where}: id {string_id} is reserved")
        if string_id in names:
            raise BuildError(f"{entry.where}: id {string_id} belongs to {names[string_id]}")
        names[string_id] = name
        ids[name] = string_id
    return ids


def read_translation(path, sources, ids):
    """{id: text} of one language, given the English entries."""
    entries = {entry.msgctxt: entry for entry in po_file.read_entries(path)} if path.exists() else {}
    for name, entry in entries.items():
        if name not in ids:
            raise BuildError(f"{entry.where}: there is no English string {name}")
    return translations.checked_all({
        ids[source.msgctxt]: (source.msgid, entries.get(source.msgctxt))
        for source in sources if source.msgid
    }, path)


def compile_catalogues(folder):
    """The {name: id} table and the string packages of a folder of catalogues."""
    entries = po_file.read_entries(folder / f"{hii_packages.SOURCE_LANGUAGE}.po")
    ids = assign_ids(entries)
    english = {ids[entry.msgctxt]: entry.msgid for entry in entries}
    translated = {
        language: read_translation(folder / f"{language}.po", entries, ids)
        for language in hii_packages.LANGUAGES if language != hii_packages.SOURCE_LANGUAGE
    }
    return ids, hii_packages.string_packages(english, translated)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path, help="holds <language>.po")
    parser.add_argument("--package-list", required=True)
    parser.add_argument("--header", required=True)
    args = parser.parse_args()

    ids, packages = compile_catalogues(args.folder)
    header = build_step.enum_header("resources/strings", "StringId", "uint16_t", ids)
    build_step.write_if_changed(args.header, header)
    package_list = hii_packages.package_list(PACKAGE_LIST_GUID, packages)
    build_step.write_if_changed(args.package_list, package_list)


if __name__ == "__main__":
    build_step.run(main)
