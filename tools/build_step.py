"""What the packers share as build steps: error reporting and restat-friendly output."""

import sys
from pathlib import Path


class BuildError(Exception):
    """A fault in the input, worded for the person who edits it."""


def write_if_changed(path, data):
    """Leaves an up-to-date file untouched, so that nothing which depends on it is rebuilt."""
    path = Path(path)
    if isinstance(data, str):
        data = data.encode()
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def enum_header(source, name, base_type, values):
    """The text of a C++ header with one enum class made from {enumerator: number}."""
    rows = "".join(f"  {key} = {values[key]},\n" for key in sorted(values, key=values.get))
    return (
        f"// Generated from {source}; do not edit.\n#pragma once\n\n#include <cstdint>\n\n"
        f"enum class {name} : {base_type} {{\n{rows}}};\n"
    )


def check_names(asked, known, kind):
    """Refuses the first of the names asked for that is not known, listing those that are."""
    for name in asked:
        if name not in known:
            raise BuildError(f"no {kind} named {name}; there are: {', '.join(known)}")


def run(main):
    """Runs a packer's main function, turning a BuildError into one line and exit status 1."""
    try:
        main()
    except BuildError as error:
        sys.exit(f"error: {error}")
