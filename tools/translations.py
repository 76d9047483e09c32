"""What a translation must keep of its English text."""

import re

from build_step import BuildError

_CONVERSION = re.compile(r"%[0-9*]*l?[sSacgGrdixX]")


def checked_all(wanted, catalogue):
    """{key: translation} for {key: (English text, its entry or None)}. Every text that the
    catalogue does not translate is named in one error, so that one build lists all that is due."""
    missing = [repr(text) for text, entry in wanted.values() if entry is None or not entry.msgstr]
    if missing:
        verb = "has" if len(missing) == 1 else "have"
        raise BuildError(f"{catalogue}: {', '.join(missing)} {verb} no translation")
    return {key: checked(english, entry, catalogue) for key, (english, entry) in wanted.items()}


def checked(english, entry, catalogue):
    """The translation in a catalogue's `entry`, which is None when the catalogue lacks it."""
    if entry is None or not entry.msgstr:
        raise BuildError(f"{catalogue}: {english!r} has no translation")
    if entry.msgid != english:
        raise BuildError(f"{entry.where}: the English text has changed to {english!r}")
    if _CONVERSION.findall(entry.msgstr) != _CONVERSION.findall(english):
        raise BuildError(f"{entry.where}: the format specifiers differ from those of {english!r}")
    return entry.msgstr
