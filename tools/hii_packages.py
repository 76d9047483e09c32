"""HII string packages and package lists, in the standard UEFI layout."""

import struct
import uuid

from build_step import BuildError

# Every language of the product, in the order of PlatformLangCodes, with its own name for itself.
LANGUAGES = {
    "en-US": "English",
    "fr-FR": "Français",
    "zh-TW": "繁體中文",
    "zh-CN": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}
SOURCE_LANGUAGE = "en-US"
LANGUAGE_NAME_ID = 1  # reserved in every package

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF

_BLOCK_END = 0x00
_BLOCK_STRING_UCS2 = 0x14
_BLOCK_SKIP2 = 0x21
_LANGUAGE_OFFSET = 46
_PACKAGE_HEADER_SIZE = 4  # 24 bits of length and the type
_LIST_HEADER_SIZE = 20  # the GUID and the length


def package(package_type, body):
    """One package: 24 bits of length, the type, the body."""
    return struct.pack("<I", (_PACKAGE_HEADER_SIZE + len(body)) | package_type << 24) + body


def package_list(guid, packages):
    """A package list with the given GUID (text or UUID), closed by the end package."""
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return uuid.UUID(str(guid)).bytes_le + struct.pack("<I", _LIST_HEADER_SIZE + len(body)) + body


def _ucs2(text):
    if any(not 0 < ord(character) <= 0xFFFF for character in text):
        raise BuildError(f"{text!r} has a character that UCS-2 text cannot hold")
    return text.encode("utf-16-le") + b"\0\0"


def string_package(language, strings):
    """The package of one language from {string id: text}. Ids may have gaps and start at 2."""
    if any(not LANGUAGE_NAME_ID < string_id < 0xFFFF for string_id in strings):
        raise BuildError("string ids run from 2 to 65534; id 1 is the name of the language")
    blocks = bytearray()
    next_id = 1
    for string_id, text in sorted({LANGUAGE_NAME_ID: LANGUAGES[language], **strings}.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", _BLOCK_SKIP2, string_id - next_id)
        blocks += bytes([_BLOCK_STRING_UCS2]) + _ucs2(text)
        next_id = string_id + 1
    blocks.append(_BLOCK_END)

    tag = language.encode("ascii") + b"\0"
    header_size = _LANGUAGE_OFFSET + len(tag)
    header = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + tag
    return package(PACKAGE_STRINGS, header + blocks)


def string_packages(english, translations=None):
    """One package per language from {id: text} and {language: {id: text}}.

    A text without a translation stays English.
    """
    translations = translations or {}
    return [
        string_package(language, {**english, **translations.get(language, {})})
        for language in LANGUAGES
    ]
