"""The driver and the board on the real host firmware."""

import re

import pytest

import hii_packages
import po_file
from firmware_volume import guid_bytes
from machine import bootable
from pack_volume import SETUP_DATA_GUID
from qemu_launcher import FIRMWARE_BUILD
from setup_screen import SetupUser

STRINGS = FIRMWARE_BUILD.parent.parent / "resources" / "strings"
SETUP_STATE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"


def read_inventory(machine):
    """{protocol: handles} and the whole report of the inventory probe."""
    machine.wait_for_log("inventory: listening")
    report = machine.log()
    found = re.findall(r"inventory: ([a-z ]+) on \[(.*)\]", report)
    return {name: handles.split() for name, handles in found}, report


def test_the_dispatcher_starts_the_driver_and_input_reaches_the_protocols(machine):
    machine.variables.set("Timeout", bytes(2))
    machine.add_usb_drive(bootable("inventory"))
    handles, report = read_inventory(machine.start())

    assert len(handles["post manager"]) == 1
    assert handles["form browser"] == handles["logo state"] == handles["post manager"]
    assert "table crc ok 1, text input on its handle 1" in report
    assert "languages " + ";".join(hii_packages.LANGUAGES) in report
    assert "language codes engfrazhozhojpndeusparuskor\n" in report
    assert "failed" not in report
    # The host's own menu is gone, and the drive has taken its number.
    assert machine.variables.get("BootOrder") == bytes(2)
    assert "UEFI: QEMU".encode("utf-16-le") in machine.variables.get("Boot0000")

    machine.press("shift-delete")
    machine.wait_for_log("key 8 0 80000002")
    machine.type("Z?")
    machine.wait_for_log("key 0 5A")
    machine.wait_for_log("key 0 3F")
    machine.click(1023, 0, "right")
    machine.wait_for_log("pointer 1023 0 1\n")
    machine.drag((10, 700), (333, 444))
    machine.wait_for_log("pointer 10 700 6\n")
    machine.wait_for_log("pointer 333 444 0\n")
    machine.wheel(-1)
    machine.wait_for_log("pointer 333 444 10\n")
    # A loaded machine can stretch a double click into two single ones.
    machine.wait_until(lambda: machine.click(500, 300, count=2) or "500 300 4\n" in machine.log())


@pytest.mark.parametrize("damage_offset", [0, 16 + 44], ids=["missing", "damaged"])
def test_without_sound_setup_data_nothing_is_installed(machine, damage_offset):
    rom = bytearray(machine.config.rom.read_bytes())
    body = (FIRMWARE_BUILD / "board/forms/setup_data.bin").read_bytes()
    start = rom.index(guid_bytes(SETUP_DATA_GUID) + body) + damage_offset
    rom[start : start + 4] = b"\xf0\xff\xff\x7f"  # the section's GUID, or its page list's offset
    machine.config.rom = machine.config.state / "damaged.rom"
    machine.config.rom.write_bytes(rom)
    machine.add_usb_drive(bootable("inventory"))
    handles, report = read_inventory(machine.start())  # the host's boot manager starts it

    assert "Setup driver not started" in report
    assert handles["post manager"] == handles["logo state"] == handles["hot keys"] == []
    assert len(handles["form browser"]) == 1


def driver_text(name, language):
    entry = next(e for e in po_file.read_entries(STRINGS / f"{language}.po") if e.msgctxt == name)
    return entry.msgstr or entry.msgid


@pytest.mark.parametrize("language", ["en-US", "fr-FR"])
def test_the_driver_reads_its_strings_in_the_stored_language(machine, language):
    machine.variables.set("PlatformLang", language.encode() + b"\0")
    user_password = "A".encode("utf-16-le")
    machine.variables.set("UVOWKESetup", user_password.ljust(81, b"\0"), SETUP_STATE_GUID)
    # The serial copy of the screen has only ASCII.
    prompt = max(re.split(r"[^ -~]", driver_text("EnterPassword", language)), key=len)
    machine.start().wait_for_text(prompt)
    assert machine.variables.get("PlatformLang") == language.encode() + b"\0"


def test_lang_follows_the_language_chosen_in_setup(machine):
    """The host derives Lang from each PlatformLang stored. The board keeps no Lang of its own, so a
    loader reads the host's, which is in its store, before boot services end and after."""
    user = SetupUser(machine).power_on()
    # Main opens on System Language, whose list is in the order of PlatformLangCodes.
    languages = list(hii_packages.LANGUAGES)
    focused = languages.index("en-US")
    for language, code in [("ja-JP", b"jpn"), ("ru-RU", b"rus"), ("de-DE", b"deu")]:
        steps = languages.index(language) - focused
        user.press("ret", *["down" if steps > 0 else "up"] * abs(steps), "ret")
        focused += steps
        stored = language.encode() + b"\0"
        machine.wait_until(lambda: machine.variables.get("PlatformLang") == stored, language)
        assert machine.variables.get("Lang") == code + b"\0"
