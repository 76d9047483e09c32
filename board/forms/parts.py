"""Pieces that several tabs use."""

from forms import GrayOutIf, Numeric, OneOf, Pinned, Text, Verbatim
from variables import SYSTEM_ACCESS

SEPARATOR = Text(Verbatim(":--:"))

# Put on the form of hidden questions.
USER_LEVEL = Numeric(None, SYSTEM_ACCESS[0], 0, 1, default=None)


def for_administrator(items):
    """Whoever entered with the user password can look at these, but not change them."""
    return GrayOutIf(USER_LEVEL == 1, items)


def switch(prompt, storage, *, on=False, **common):
    return OneOf(prompt, storage, ["Disabled", "Enabled"], default=int(on), **common)


def reading(name):
    """A text that the board's code fills in, as FormText::<name>."""
    return Pinned(name, Verbatim("N/A"))


def auto_or(values, form="{}"):
    """Choices: "Auto" as 0, then each value under its own number."""
    return {"Auto": 0, **{Verbatim(form.format(value)): value for value in values}}
