"""Works Brisk Flash as a user would, going by what the screen looks like."""

from flash_chip import FlashChip
from machine import differs
from pack_capsule import CAPSULE_HEADER_SIZE
from qemu_launcher import UPDATE_CAPSULE

EXIT_BUTTON = (919, 731)
PROGRESS_BAR = (82, 644, 942, 664)

_BOOT_SERVICES_ONLY = 3
_BAND = (0x2B, 0x2C, 0x2D)
_FOCUS = (0xF2, 0xB7, 0x00)
_PROGRESS = (0xF0, 0x80, 0x40)
_PANEL = (0x1B, 0x1F, 0x24)
_OUT_OF_THE_WAY = (1023, 767)
_DIALOG_TEXT = (200, 235, 830, 500)


def update_image():
    return UPDATE_CAPSULE.read_bytes()[CAPSULE_HEADER_SIZE:]


def _has_colour(screen, colour, *points):
    return screen.size == (1024, 768) and all(screen.getpixel(point) == colour for point in points)


def has_dialog(screen):
    return _has_colour(screen, _BAND, (10, 240), (1010, 560))


def has_page(screen):
    return _has_colour(screen, _PANEL, (44, 106), (980, 574))


def has_folder_focus(screen):
    """The file list has the focus, on its first entry."""
    return _has_colour(screen, _FOCUS, (312, 248)) and not has_dialog(screen)


def has_connection_result(screen):
    return _has_colour(screen, _FOCUS, (630, 522)) and _has_colour(screen, _BAND, (490, 522))


def count_progress_pixels(screen):
    colours = screen.getcolors(screen.width * screen.height)
    return sum(count for count, colour in colours if colour == _PROGRESS)


def same_dialog(first, second):
    return not differs(first, second, _DIALOG_TEXT)


class BriskFlash:
    def __init__(self, machine, **chip_settings):
        """Fits the flash chip; the machine is not started yet."""
        self.machine = machine
        self.chip = FlashChip(machine.config.state / "flash.img")
        machine.config.extra_args += self.chip.qemu_args(**chip_settings)

    def start(self):
        """Starts as after a request of the last boot. Returns the choice of the method."""
        guid = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
        self.machine.variables.set("EnterBriskUpdate", b"\1", guid, _BOOT_SERVICES_ONLY)
        self.machine.start()
        return self.wait_for_first_dialog()

    def wait_for_first_dialog(self):
        self.wait_for_dialog()
        self.machine.move(*_OUT_OF_THE_WAY)
        return self.wait_for_dialog()

    def start_on_first_drive(self):
        """The same, and on to the first file of the first drive."""
        self.start()
        self.close_dialog("ret", "ret")
        self.machine.press("ret")

    def wait_for_page(self):
        self.machine.wait_for_screen(has_page, "the Brisk Flash page")
        return self.machine.wait_for_still_screen()

    def wait_for_dialog(self, unlike=None):
        def is_new(screen):
            return has_dialog(screen) and not (unlike and same_dialog(unlike, screen))

        self.machine.wait_for_screen(is_new, "a dialog")
        return self.machine.wait_for_still_screen(_DIALOG_TEXT)

    def next_dialog(self, *keys):
        """Presses keys of which the last brings up another dialog, and returns that."""
        self.machine.press(*keys[:-1])
        before = self.machine.wait_for_still_screen(_DIALOG_TEXT)
        self.machine.press(keys[-1])
        return self.wait_for_dialog(unlike=before)

    def close_dialog(self, *keys):
        self.machine.press(*keys)
        return self.wait_for_page()

    def read_file(self):
        """Reads the highlighted file, and returns the verdict on it."""
        self.next_dialog("ret")
        return self.next_dialog("ret")

    def read_files(self, count):
        """Reads `count` files from the highlighted one down, and returns the verdicts on them."""
        verdicts = []
        for _ in range(count):
            verdicts.append(self.read_file())
            self.close_dialog("ret")
            self.machine.press("down")
        return verdicts

    def is_flashed(self):
        image = update_image()
        return self.chip.read(len(image)) == image
