"""From power-on to an operating system."""

import re
import struct

import linux_guest
import numpy
import pytest
from machine import bootable
from text_box import CELL_WIDTH, LANGUAGES, TextBox, shows_entry_field
from variable_store import GLOBAL_GUID

SETUP_STATE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOOT_FLOW_GUID = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"
BOOT_WITHOUT_SETUP = 5
LEGACY_GUID = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"
BOOT_SERVICES_ONLY = 3
TEXT_SCREEN, NATIVE_LOGO = 0, 2
WAIT_FOR_EVER = 0xFFFF
SETUP_ENTERED = 0x03050007
WAITING_FOR_PASSWORD = 0x03051006

# The first boot asks for option 2, and that one for setup.
LINUX_SCRIPT = rf"""
cd /sys/firmware/efi/efivars
G={GLOBAL_GUID.lower()}
hex() {{ hexdump -v -e '1/1 "%02x"' $1; }}
echo "guest $stage: BootCurrent $(hex BootCurrent-$G) BGRT $(hex /sys/firmware/acpi/tables/BGRT)."
if [ $stage = first ]; then
  printf '\7\0\0\0\2\0' > BootNext-$G
else
  printf '\7\0\0\0\1\0\0\0\0\0\0\0' > OsIndications-$G
fi
reboot -f
"""


def words(*values):
    return struct.pack(f"<{len(values)}H", *values)


def utf16(text):
    return (text + "\0").encode("utf-16-le")


def set_post(machine, timeout, display, user_password=""):
    machine.variables.set("Timeout", words(timeout))
    state = utf16(user_password).ljust(80, b"\0") + bytes([display])
    machine.variables.set("UVOWKESetup", state, SETUP_STATE_GUID, BOOT_SERVICES_ONLY)


def load_option(disk, file, command_line):
    """An option with the short-form path of a file on the disk's only partition."""
    table = disk.path.read_bytes()[:512]
    first, count = struct.unpack_from("<II", table, 454)
    path = struct.pack("<BBHIQQ16sBB", 4, 1, 42, 1, first, count, table[440:444], 1, 1)
    path += struct.pack("<BBH", 4, 4, 4 + len(utf16(file))) + utf16(file) + b"\x7f\xff\x04\x00"
    return struct.pack("<IH", 1, len(path)) + utf16("Linux") + path + utf16(command_line)


def is_inside(box, outer):
    return box and all(box[i] >= outer[i] and box[i + 2] <= outer[i + 2] for i in (0, 1))


def lowest_line_width(screen):
    """Pixels from the first ink to the last of the lowest run of scanlines with ink."""
    ink = numpy.asarray(screen.convert("L")) > 0
    bottom = top = numpy.nonzero(ink.any(axis=1))[0].max()
    while top > 0 and ink[top - 1].any():
        top -= 1
    columns = numpy.nonzero(ink[top:bottom + 1].any(axis=0))[0]
    return columns.max() - columns.min() + 1


def test_linux_finds_our_tables_and_steers_the_next_two_boots(machine):
    disk = machine.add_disk({"linux": linux_guest.kernel(), "initrd": linux_guest.initrd(LINUX_SCRIPT)})
    for number, stage in ((1, "first"), (2, "second")):
        command_line = rf"initrd=\initrd console=ttyS0 quiet stage={stage}"
        machine.variables.set(f"Boot{number:04X}", load_option(disk, r"\linux", command_line))
    machine.variables.set("BootOrder", words(1, 2))
    set_post(machine, 0, NATIVE_LOGO)
    machine.start()

    def report(stage):
        pattern = rf"guest {stage}: BootCurrent (\w*) BGRT (\w*)\."
        match = machine.wait_until(lambda: re.search(pattern, machine.text()), f"the {stage} boot")
        return bytes.fromhex(match[1])[4:], bytes.fromhex(match[2])

    current, table = report("first")
    assert current == words(1)
    assert (len(table), sum(table) % 256, table[10:16]) == (56, 0, b"VORNEK")
    assert struct.unpack_from("<B9xII", table, 38) == (1, 307, 191)

    assert report("second")[0] == words(2)
    machine.wait_for_status_code(SETUP_ENTERED)
    assert machine.variables.get("BootNext") is None
    assert machine.variables.get("OsIndications") == bytes(8)


def test_logo_gives_way_to_the_text_screen_and_that_to_setup(machine):
    machine.add_usb_drive(bootable("loader"))
    set_post(machine, WAIT_FOR_EVER, NATIVE_LOGO)
    machine.start().wait_for_post()
    logo = machine.screenshot(machine.config.state / "logo.png")
    # The line that names the setup keys stands below this.
    assert is_inside(logo.crop((0, 0, 1024, 680)).getbbox(), (307, 191, 716, 395))

    machine.press("shift-delete")
    machine.press_until("tab", lambda: machine.screenshot().getbbox() != logo.getbbox())
    machine.wait_for_screen(lambda screen: is_inside(screen.getbbox(), (0, 0, 1024, 240)))
    machine.screenshot(machine.config.state / "text.png")
    assert f"{SETUP_ENTERED:08X}" not in machine.log()

    machine.press_until("delete", lambda: f"{SETUP_ENTERED:08X}" in machine.log())
    assert "loader:" not in machine.log()


def test_password_then_legacy_groups_then_the_loader(machine):
    machine.add_disk()
    machine.add_disk()
    machine.add_usb_drive(bootable("loader"))
    set_post(machine, 0, TEXT_SCREEN, user_password="ABC")
    bbs_path = struct.pack("<BBH3H", 5, 1, 10, 2, 0, 0) + b"\x7f\xff\x04\x00"
    machine.variables.set("Boot0009", struct.pack("<IH", 1, 14) + utf16("Disks") + bbs_path)
    machine.variables.set("BootOrder", words(9))
    machine.start("legacy-bios")

    machine.wait_for_text("Enter Password")
    machine.type("abd\n")
    machine.wait_for_text("Invalid Password")
    machine.screenshot(machine.config.state / "password.png")
    machine.type("\nabc\n")

    ranked = [int(index) for index in machine.wait_for_log(r"legacy boot:(.*)")[1].split()]
    machine.wait_for_log("loader: started")
    stored = machine.variables.get("LegacyDevOrder", LEGACY_GUID)
    assert stored == words(2, 0, 6, *ranked[:2], 5, 0, 4, ranked[2])


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_password_prompt_and_its_answer_are_worded_in_every_language(machine, language):
    set_post(machine, 0, NATIVE_LOGO, user_password="ABC")
    machine.variables.set("PlatformLang", language.encode() + b"\0")
    machine.start()
    machine.wait_for_status_code(WAITING_FOR_PASSWORD)
    prompt = TextBox(machine.wait_for_still_screen())
    machine.screenshot(machine.config.state / f"password-{language}.png")
    machine.type("abd\n")
    machine.wait_for_screen(lambda screen: not shows_entry_field(screen), "the answer")
    answer = TextBox(machine.wait_for_still_screen())
    machine.screenshot(machine.config.state / f"invalid-{language}.png")

    # The title stands in the top edge, and the answer in place of the field.
    assert prompt.text_columns(0) >= 3 * 8 and prompt.frame_is_whole()
    assert answer.text_columns(2) >= 3 * 8 and answer.frame_is_whole()


# POST writes this message straight to the console, with its wide glyphs marked as such.
@pytest.mark.parametrize("language, message",
                         [("zh-CN", "没有可用的启动项。"), ("ja-JP", "起動オプションがありません。")])
def test_the_message_that_nothing_boots_gives_each_wide_glyph_two_columns(machine, language,
                                                                          message):
    set_post(machine, 0, TEXT_SCREEN)
    machine.variables.set("PlatformLang", language.encode() + b"\0")
    machine.variables.set("BootFlow", words(BOOT_WITHOUT_SETUP, 0), BOOT_FLOW_GUID,
                          BOOT_SERVICES_ONLY)
    machine.start()
    machine.wait_for_post()
    # The serial copy has no CJK glyphs, only the line breaks that end the message.
    machine.wait_for_text("\n\n\n")
    screen = machine.wait_for_still_screen()
    machine.screenshot(machine.config.state / f"no-option-{language}.png")
    # The last glyph, a full stop, has ink only at the left of its two columns.
    assert lowest_line_width(screen) > (2 * len(message) - 3) * CELL_WIDTH
