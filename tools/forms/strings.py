"""The texts of a formset. English stands in the description; strings/<language>.po translates."""

import itertools

import hii_packages
import po_file
import translations
from build_step import BuildError

# Clear of every id that a Pinned text may want.
_FIRST_FREE_ID = 0x1000


class Verbatim(str):
    """A text that is the same in every language, such as "3200 MHz"."""


class Pinned(str):
    """A text with a string id of its own: a number by which the driver knows it, or a name under
    which the board's code rewrites it while setup runs."""

    def __new__(cls, key, text):
        pinned = super().__new__(cls, text)
        pinned.key = key
        pinned.verbatim = isinstance(text, Verbatim)
        return pinned


class StringTable:

    def __init__(self):
        self._free_ids = itertools.count(_FIRST_FREE_ID)
        self._ids = {}
        self._texts = {}
        self.named = {}

    def id_of(self, text):
        """Equal texts share an id, unless they are pinned. None is id 0. A verbatim text keeps apart
        from an equal one that is translated, such as the "Standard" defaults and a choice."""
        if text is None:
            return 0
        if isinstance(text, Pinned):
            key = ("pinned", text.key)
        else:
            key = ("verbatim" if isinstance(text, Verbatim) else "translated", str(text))
        if key not in self._ids:
            fixed = isinstance(text, Pinned) and isinstance(text.key, int)
            self._ids[key] = text.key if fixed else next(self._free_ids)
            self._texts[self._ids[key]] = text
            if isinstance(text, Pinned) and not fixed:
                self.named[text.key] = self._ids[key]
        if self._texts[self._ids[key]] != text:
            raise BuildError(f"two texts are pinned to {text.key}")
        return self._ids[key]

    def translatable(self):
        """{id: English text} of all that needs a translation."""
        return {
            string_id: str(text)
            for string_id, text in self._texts.items() if text.strip()
            and not isinstance(text, Verbatim) and not getattr(text, "verbatim", False)
        }

    def packages(self, catalogues):
        """One string package for each language, given the folder of the catalogues."""
        translated = {}
        for language in hii_packages.LANGUAGES.keys() - {hii_packages.SOURCE_LANGUAGE}:
            path = catalogues / f"{language}.po"
            entries = {entry.msgid: entry for entry in po_file.read_entries(path)}
            translated[language] = translations.checked_all({
                string_id: (text, entries.get(text))
                for string_id, text in self.translatable().items()
            }, path)
        return hii_packages.string_packages(self._texts, translated)
