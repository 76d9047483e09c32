"""Reads gettext catalogues, as far as the project uses the format (no plural forms)."""

import re
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

from build_step import BuildError

_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
_FIXED_ID = re.compile(r"#\.\s*id:\s*(\d+|0x[0-9A-Fa-f]+)\s*$")
_TEXT_LINE = re.compile(r'(msgctxt|msgid|msgstr)?\s*"((?:[^"\\]|\\.)*)"$')


@dataclass
class Entry:
    where: str  # "file:line", for error messages
    fixed_id: Optional[int] = None  # from a "#. id: N" comment
    msgctxt: Optional[str] = None
    msgid: Optional[str] = None
    msgstr: Optional[str] = None


def _unescape(text, where):
    def replace(match):
        code = match.group(1)
        if code in _ESCAPES:
            return _ESCAPES[code]
        if len(code) == 3:
            return chr(int(code[1:], 16) if code[0] == "x" else int(code, 8))
        raise BuildError(f"{where}: unknown escape \\{code}")

    return re.sub(r"\\(x[0-9A-Fa-f]{2}|[0-7]{3}|.)", replace, text)


def read_entries(path):
    """The catalogue's entries in file order, without its header entry."""
    entries = []
    keyword = None

    def open_entry(where):
        if not entries or entries[-1].msgstr is not None:
            entries.append(Entry(where))
        return entries[-1]

    for number, line in enumerate(Path(path).read_text(encoding="utf-8").split("\n"), 1):
        where, line = f"{path}:{number}", line.strip()
        if fixed := _FIXED_ID.match(line):
            open_entry(where).fixed_id = int(fixed.group(1), 0)
        if not line or line.startswith("#"):
            continue
        match = _TEXT_LINE.match(line)
        if not match or not (match.group(1) or keyword):
            raise BuildError(f"{where}: expected msgctxt, msgid, msgstr or a quoted text")
        text = _unescape(match.group(2), where)
        if match.group(1):
            keyword = match.group(1)
            if getattr(open_entry(where), keyword) is not None:
                raise BuildError(f"{where}: the entry before this {keyword} has no msgstr")
        else:
            text = getattr(entries[-1], keyword) + text
        setattr(entries[-1], keyword, text)

    for entry in entries:
        if entry.msgid is None or entry.msgstr is None:
            raise BuildError(f"{entry.where}: the entry needs both msgid and msgstr")
    return [entry for entry in entries if entry.msgctxt or entry.msgid]
