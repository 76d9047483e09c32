"""The firmware update, with the real flash driver out of a real capsule."""

import hashlib
import random
import struct
import subprocess
import time

from brisk_flash import (
    EXIT_BUTTON,
    PROGRESS_BAR,
    BriskFlash,
    has_dialog,
    has_folder_focus,
    same_dialog,
)
from pack_capsule import Identity, capsule, firmware_image
from qemu_launcher import FIRMWARE_BUILD, UPDATE_CAPSULE

_IMAGE_SIZE = struct.Struct("<8xI")
_DIGESTED = 96


def _xz_lzma(data):
    """The data as the xz tool packs it in the .lzma format."""
    command = ["xz", "--format=lzma", "--stdout"]
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout


def _overstated(image, extra):
    """The image, with a header that claims `extra` bytes more than there are, and a digest to fit."""
    (size,) = _IMAGE_SIZE.unpack_from(image)
    header = bytearray(image[:_DIGESTED])
    _IMAGE_SIZE.pack_into(header, 0, size + extra)
    return bytes(header) + hashlib.sha256(header).digest() + image[_DIGESTED + 32 :]


def test_bad_files_write_nothing_and_the_good_one_is_written_undisturbed(machine):
    driver = (FIRMWARE_BUILD / "flash_driver.efi").read_bytes()
    machine.add_usb_drive({
        "1random.CAP": random.Random(1).randbytes(100_000),
        "2cut.CAP": UPDATE_CAPSULE.read_bytes()[:-100],
        "3refused.CAP": capsule(firmware_image([], b"MZ" + bytes(1000))),
        "4other.CAP": capsule(firmware_image([], driver, Identity(model="OTHER"))),
        "5good.CAP": UPDATE_CAPSULE,
    })
    flash = BriskFlash(machine, bytes_per_second=UPDATE_CAPSULE.stat().st_size // 6)
    flash.start_on_first_drive()

    verdicts = flash.read_files(4)
    assert [same_dialog(verdicts[0], verdict) for verdict in verdicts] == [True, True, True, False]
    machine.wait_for_log("flash: failed: The image is for another board")
    assert flash.chip.is_blank()

    flash.read_file()
    machine.press("ret")
    machine.wait_for_log("flash: writing with mode 40101, flags 16")
    machine.press("esc", "ret")
    machine.click(*EXIT_BUTTON)
    machine.wait_for_change(machine.screenshot(), PROGRESS_BAR)
    # A dialog before the end of the write would wait for an answer, and the write with it.
    machine.wait_for_log("flash: wrote version 2001")
    written = time.monotonic()
    machine.wait_for_screen(has_dialog, "the report")
    machine.wait_for_reset()
    assert time.monotonic() - written > 4
    assert flash.is_flashed()


def test_a_write_that_fails_half_way_is_no_success(machine):
    machine.add_usb_drive({UPDATE_CAPSULE.name: UPDATE_CAPSULE})
    flash = BriskFlash(machine, failing_offset=0x80000)
    machine.start("recovery")
    flash.wait_for_page()
    machine.press("ret")
    flash.read_file()
    machine.press("ret")
    machine.wait_for_log("flash: failed: The block at 0x0*80000 could not be written")
    flash.wait_for_dialog()

    # The keyboard works again, and leaving the recovery is the first reset.
    flash.close_dialog("ret")
    flash.next_dialog("esc")
    machine.press("ret")
    machine.wait_for_reset()


def test_a_capsule_of_the_last_boot_waits_for_the_password(machine):
    drive = machine.add_usb_drive({"UPDATE.CAP": UPDATE_CAPSULE})
    state = bytes(40) + "ADMIN".encode("utf-16-le").ljust(41, b"\0")
    machine.variables.set("UVOWKESetup", state, "C811FA38-42C8-4579-A9BB-60E94EDDFB34", 3)
    flash = BriskFlash(machine)
    machine.start("flash-update")

    machine.wait_for_text("Enter Password")
    assert flash.chip.is_blank()
    machine.type("admin\n")
    machine.wait_for_reset()
    assert flash.is_flashed() and not drive.names()


def test_a_capsule_that_xz_packed_is_written_and_the_machine_resets(machine):
    driver = (FIRMWARE_BUILD / "flash_driver.efi").read_bytes()
    volume = (FIRMWARE_BUILD / "setup.fv").read_bytes()
    image = firmware_image([volume], driver, compress=_xz_lzma)
    machine.add_usb_drive({"XZSIZE.CAP": capsule(image)})
    flash = BriskFlash(machine)
    flash.start_on_first_drive()

    flash.read_file()
    machine.wait_for_log("flash: driver of the update file started")
    machine.press("ret")
    machine.wait_for_log("flash: wrote version 2001")
    machine.wait_for_reset()
    assert flash.chip.read(len(image)) == image


def test_a_file_that_claims_more_than_it_holds_is_no_proper_bios(machine):
    driver = (FIRMWARE_BUILD / "flash_driver.efi").read_bytes()
    image = firmware_image([], driver)
    machine.add_usb_drive({
        "1other.CAP": capsule(firmware_image([], driver, Identity(model="OTHER"))),
        "2long.CAP": _overstated(image, 1 << 20),
        "3longer.CAP": capsule(_overstated(image, 4096)),
    })
    flash = BriskFlash(machine)
    flash.start_on_first_drive()

    verdicts = flash.read_files(3)
    machine.wait_for_log("flash: failed: The image is for another board")
    machine.wait_for_log("flash: failed: The image is damaged")
    machine.wait_for_log("flash: failed: The image is damaged")
    assert all(same_dialog(verdicts[0], verdict) for verdict in verdicts[1:])
    assert flash.chip.is_blank()


def test_a_stick_pulled_mid_way_is_said_and_leaves_the_drive_list(machine):
    machine.add_usb_drive({"1EMPTY.CAP": b"", "2UPDATE.CAP": UPDATE_CAPSULE})
    machine.add_usb_drive({"UPDATE.CAP": UPDATE_CAPSULE})
    flash = BriskFlash(machine)
    flash.start_on_first_drive()
    unreadable = flash.read_file()
    flash.close_dialog("ret")

    # Pulled while its file is asked about.
    machine.press("down")
    flash.next_dialog("ret")
    machine.qmp.execute("device_del", id="stick0")
    verdict = flash.next_dialog("ret")
    machine.screenshot(machine.config.state / "pulled_while_asked.png")
    assert same_dialog(unreadable, verdict)
    flash.close_dialog("ret")
    machine.screenshot(machine.config.state / "one_stick_left.png")

    # The other stick is the only drive now; pulled while its file is highlighted.
    machine.press("ret")
    machine.qmp.execute("device_del", id="stick1")
    assert same_dialog(unreadable, flash.read_file())
    flash.close_dialog("ret")

    # With no drive left, Enter is on Exit.
    flash.next_dialog("ret")
    assert flash.chip.is_blank()


def test_a_stick_plugged_back_in_opens_at_the_first_enter(machine):
    machine.add_usb_drive({"FOLDER/UPDATE.CAP": UPDATE_CAPSULE})
    flash = BriskFlash(machine)
    flash.start()
    flash.close_dialog("ret", "ret")

    # The host gives it another port, and with it another device path.
    machine.plug_usb_drive_back(0)
    machine.press("ret")
    screen = machine.wait_for_screen(lambda s: has_dialog(s) or has_folder_focus(s), "an answer")
    machine.screenshot(machine.config.state / "plugged_back.png")
    assert not has_dialog(screen), "the stick that is back could not be read"
    machine.press("ret", "down")
    flash.read_file()
    machine.wait_for_log("flash: driver of the update file started")
