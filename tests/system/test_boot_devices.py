"""Boot options: those that name a whole drive rather than a file start its removable-media file,
and the Boot tab shows one row for each option."""

import re
import struct
import subprocess
import uuid

from fat_image import FatImage
from machine import bootable
from qemu_launcher import FIRMWARE_BUILD
from setup_screen import FORM, SetupUser, form_lines

_SECTOR = 512
_DISK_MIB = 64
_FAT_NUMBER, _FAT_FIRST, _FAT_SECTORS = 2, 18432, 65536  # partition 1, before it, is unformatted
_FAT_PARTITION = uuid.UUID("5A454C54-2D42-4F4F-542D-504152540002")
_GPT_FORMAT = _GPT_SIGNATURE = 2
_END_NODE = b"\x7f\xff\x04\x00"
_USB_NODE, _SATA_NODE = (3, 5), (3, 0x12)
_PROBE = "EFI/TOOLS/BLOCKS.EFI"
PROBE_OPTION, DISK_OPTION, STICK_OPTION = 0x100, 0x101, 0x102


class GptPartition(FatImage):
    """The FAT file system of one partition of a disk image."""

    def __init__(self, path, first_sector):
        super().__init__(path)
        self.first_sector = first_sector

    def _run(self, tool, *arguments):
        command = [tool, "-i", f"{self.path}@@{self.first_sector * _SECTOR}", *arguments]
        return subprocess.run(command, check=True, capture_output=True).stdout


def gpt_disk(path, files):
    """A GPT disk whose first partition has no file system, and whose second is FAT with `files`."""
    with open(path, "wb") as image:
        image.truncate(_DISK_MIB << 20)
    subprocess.run(
        ["sgdisk", "-n", f"1:2048:{_FAT_FIRST - 1}", "-t", "1:8300",
         "-n", f"2:{_FAT_FIRST}:+{_FAT_SECTORS}", "-t", "2:EF00", "-u", f"2:{_FAT_PARTITION}",
         str(path)],
        check=True, capture_output=True,
    )
    partition = GptPartition(path, _FAT_FIRST)
    partition._run("mformat", "-T", str(_FAT_SECTORS), "-h", "64", "-s", "32", "-v", "GPT", "::")
    for name, content in files.items():
        partition.write(name, content)
    return path


def utf16(text):
    return (text + "\0").encode("utf-16-le")


def boot_option(description, path, attributes=1):
    return struct.pack("<IH", attributes, len(path)) + utf16(description) + path


def short_form_path(file):
    """The partition's hard-drive node and the file, which the boot manager completes."""
    node = struct.pack("<BBHIQQ16sBB", 4, 1, 42, _FAT_NUMBER, _FAT_FIRST, _FAT_SECTORS,
                       _FAT_PARTITION.bytes_le, _GPT_FORMAT, _GPT_SIGNATURE)
    name = utf16("\\" + file.replace("/", "\\"))
    return node + struct.pack("<BBH", 4, 4, 4 + len(name)) + name + _END_NODE


def node_kinds(path):
    kinds, offset = [], 0
    while path[offset] != 0x7F:
        kinds.append((path[offset], path[offset + 1]))
        offset += struct.unpack_from("<H", path, offset + 2)[0]
    return kinds


def boot_next(machine, option):
    machine.variables.set("BootNext", struct.pack("<H", option))
    machine.start()
    return int(machine.wait_for_log(r"loader: started from Boot([0-9A-F]{4})")[1], 16)


def test_options_naming_a_whole_gpt_disk_and_a_whole_stick_start_their_loader(machine):
    """The stick has an MBR with one FAT partition; the disk's loader is on its second partition."""
    files = bootable("loader") | {_PROBE: FIRMWARE_BUILD / "probes" / "block_devices.efi"}
    machine.config.disks.append(gpt_disk(machine.config.state / "gpt.img", files))
    machine.add_usb_drive(bootable("loader"))
    machine.variables.set("Timeout", struct.pack("<H", 0))

    # The firmware's own names of the two drives, with no partition or file node.
    machine.variables.set(f"Boot{PROBE_OPTION:04X}", boot_option("Probe", short_form_path(_PROBE)))
    machine.variables.set("BootNext", struct.pack("<H", PROBE_OPTION))
    machine.start().wait_for_log("block devices: listed")
    listed = re.findall(r"block device: ([0-9A-Fa-f]+)", machine.log())
    paths = [bytes.fromhex(text) for text in listed]
    machine.stop()
    (disk,) = [path for path in paths if _SATA_NODE in node_kinds(path)]
    (stick,) = [path for path in paths if _USB_NODE in node_kinds(path)]
    machine.variables.set(f"Boot{DISK_OPTION:04X}", boot_option("Whole disk", disk))
    machine.variables.set(f"Boot{STICK_OPTION:04X}", boot_option("Whole stick", stick))

    assert boot_next(machine, DISK_OPTION) == DISK_OPTION
    machine.stop()
    assert boot_next(machine, STICK_OPTION) == STICK_OPTION


def test_the_defaults_after_a_deletion_keep_one_row_for_each_option(machine):
    """Alpha is inactive, and BootOrder has Gamma, Beta and Alpha. Beta is deleted, and F5 loads the
    defaults: Gamma and Alpha keep their rows, and Beta has none. The save deletes Beta."""
    for number, name in enumerate(("Alpha", "Beta", "Gamma"), start=1):
        path = short_form_path(f"EFI/{name}.EFI")
        machine.variables.set(f"Boot{number:04X}", boot_option(name, path, int(number != 1)))
    machine.variables.set("BootOrder", struct.pack("<3H", 3, 2, 1))
    user = SetupUser(machine).power_on()
    user.click_tab("Boot")
    rows = form_lines(user)
    # Delete Boot Option stands above the Boot Override rows, which leave Alpha out; its third
    # choice is Beta.
    user.press("end", "up", "up", "ret", "down", "down")
    user.open_popup("ret")
    user.close_popup("ret")
    # A row fewer under Boot Option Priorities, and one under Boot Override.
    assert form_lines(user) == rows - 2

    user.open_popup("f5")
    user.close_popup("ret")
    assert form_lines(user) == rows - 2
    user.open_popup("f10")
    machine.press("ret")
    machine.wait_for_reset()
    machine.stop()
    assert machine.variables.find("Boot0002") is None
    assert struct.unpack("<2H", machine.variables.get("BootOrder")) == (3, 1)
    assert [machine.variables.get(f"Boot{number:04X}")[0] & 1 for number in (1, 3)] == [0, 1]
