"""One QEMU machine running the reference board, driven as a user would drive it."""

import os
import re
import subprocess
import time

from PIL import Image, ImageChops

from fat_image import FatImage
from qemu_launcher import FIRMWARE_BUILD, QemuConfig
from qmp import Qmp
from variable_store import VariableStore

# Only a failing test waits this long, so it is generous enough for a loaded machine.
TIMEOUT = 120

_POLL_INTERVAL = 0.05
# How long a screen or a count must stay the same to be taken as settled.
_QUIET = 0.5
# QEMU traces each read of a SCSI disk's blocks, which a USB stick is, into qemu.log.
_DISK_READ_EVENT = "scsi_disk_dma_command_READ"
# Setup takes a key struck again within one pass of its loop for the repeat of a held key, and
# drops it; so press() waits for the first stroke's effect before the second.
_KEY_INTERVAL = 0.15
_BUTTON_INTERVAL = 0.05
_DOUBLE_CLICK_TIME = 0.6
_TABLET_RANGE = 0x8000

# What a wait that timed out quotes of the debug log.
_LOG_LINES_SHOWN = 25
# The driver writes this when setup starts reading input; keys struck before wait in the queue.
SETUP_LISTENS = "ui: main loop reading input"
SETUP_ENTERED = r"status code \w{8} 03050007"

_ANSI_SEQUENCE = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]")
_CPU_FAULT = re.compile(r"X64 Exception Type.*|^panic: .*", re.MULTILINE)

_PLAIN_KEYS = dict(zip(
    " \n\t-=[];'`\\,./",
    "spc ret tab minus equal bracket_left bracket_right semicolon apostrophe grave_accent "
    "backslash comma dot slash".split(),
))
_SHIFTED_KEYS = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))


def _key_for(character):
    if character.isupper() or character in _SHIFTED_KEYS:
        return "shift-" + _key_for(_SHIFTED_KEYS.get(character, character.lower()))
    return _PLAIN_KEYS.get(character, character)


class Machine:
    """Set up `variables`, drives and `config`, then start(). Waits are for conditions."""

    def __init__(self, state, secure_boot=False):
        self.config = QemuConfig(state, secure_boot=secure_boot)
        self.config.prepare_state()
        self.variables = VariableStore(self.config.store)
        self.qmp = None
        self._process = None
        self._log_position = 0
        self._text_position = 0
        self._resets_seen = 0
        self._last_click = (None, 0.0)

    # Before power-on

    def add_usb_drive(self, files=None, **settings):
        """Plugs in a new FAT drive holding {name: bytes or Path} and returns its FatImage."""
        return self._add_drive(self.config.usb, "usb", files, settings)

    def add_disk(self, files=None, **settings):
        """The same on the next SATA port."""
        return self._add_drive(self.config.disks, "disk", files, settings)

    def _add_drive(self, drives, kind, files, settings):
        path = self.config.state / f"{kind}{len(drives)}.img"
        drives.append(FatImage.create(path, files, **settings))
        return drives[-1]

    # Power

    def start(self, options=None):
        """Powers on, with the given switches of the board. Also works again after stop()."""
        if options is not None:
            self.config.options = options
        for log in (self.config.debug_log, self.config.serial_log):
            log.write_bytes(b"")
        self._log_position = self._text_position = self._resets_seen = 0
        with open(self.config.state / "qemu.log", "wb") as output:
            self._process = subprocess.Popen(
                self.config.command(), stdin=subprocess.DEVNULL, stdout=output, stderr=output
            )
        self.qmp = self.wait_until(self._connect, "the QMP socket")
        return self

    def _connect(self):
        try:
            return Qmp(self.config.qmp_socket, TIMEOUT)
        except (FileNotFoundError, ConnectionRefusedError):
            return None

    def stop(self):
        if self.qmp:
            self.qmp.close()
        if self._process:
            self._process.kill()
            self._process.wait()
        self.qmp = self._process = None

    def reset(self):
        """Presses the reset button. Later waits see only what the new boot writes."""
        self.qmp.execute("system_reset")
        self._log_position, self._text_position = len(self.log()), len(self.text())

    def wait_for_reset(self, timeout=TIMEOUT):
        """Waits for the next reset that the firmware itself makes."""

        def guest_resets():
            self.qmp.execute("query-status")  # collects the events
            return sum(e["event"] == "RESET" and e["data"]["guest"] for e in self.qmp.events)

        self.wait_until(lambda: guest_resets() > self._resets_seen, "a reset", timeout)
        self._resets_seen += 1

    # Devices that come and go

    def plug_usb_drive_back(self, index):
        """Pulls USB drive `index` and plugs its image back in; QEMU gives it the next free port.
        Returns once the host has read the drive again and stopped reading."""
        stick, drive = f"stick{index}", f"usb{index}"
        self.qmp.execute("device_del", id=stick)
        # The image stays locked until its drive has gone with the device.
        self.wait_until(lambda: drive not in self._block_devices(), f"{drive} to go")
        self.qmp.execute(
            "human-monitor-command",
            **{"command-line": f"drive_add 0 if=none,id={drive},format=raw,"
                               f"file={os.fspath(self.config.usb[index])}"},
        )
        trace = self.config.state / "qemu.log"
        start = trace.stat().st_size
        self.qmp.execute("trace-event-set-state", name=_DISK_READ_EVENT, enable=True)
        self.qmp.execute("device_add", driver="usb-storage", drive=drive, removable=True, id=stick)

        def reads():
            return trace.read_bytes()[start:].count(_DISK_READ_EVENT.encode())

        self.wait_until(reads, f"the host to read {stick}")
        last, since = reads(), time.monotonic()

        def has_stopped():
            nonlocal last, since
            if (now := reads()) != last:
                last, since = now, time.monotonic()
            return time.monotonic() - since >= _QUIET

        self.wait_until(has_stopped, f"the host to stop reading {stick}")
        self.qmp.execute("trace-event-set-state", name=_DISK_READ_EVENT, enable=False)

    def _block_devices(self):
        return [device["device"] for device in self.qmp.execute("query-block")]

    # Waiting

    def wait_until(self, condition, what="the condition", timeout=TIMEOUT):
        """Returns the condition's first true result. A crash ends the wait at once."""
        deadline = time.monotonic() + timeout
        while not (result := condition()):
            if self._process.poll() is not None:
                output = (self.config.state / "qemu.log").read_text()
                raise AssertionError(f"QEMU ended while waiting for {what}: {output}")
            if fault := _CPU_FAULT.search(self.text() + "\n" + self.log()):
                raise AssertionError(f"crash while waiting for {what}: {fault.group(0)}")
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; {self._last_seen()}")
            time.sleep(_POLL_INTERVAL)
        return result

    def _last_seen(self):
        """What the screen and the debug log showed when a wait gave up."""
        path = self.config.state / "timed_out.png"
        try:
            self.screenshot(path)
            screen = f"the screen is in {path}"
        except OSError as error:
            screen = f"no screenshot ({error})"
        tail = "\n".join(self.log().splitlines()[-_LOG_LINES_SHOWN:])
        return f"{screen}; the debug log ended with:\n{tail}"

    def log(self):
        """All of debug.log: the board's messages, status codes and the driver's debug text."""
        return self.config.debug_log.read_text(errors="replace")

    def text(self):
        """All that was written to the text console, as its serial copy has it."""
        return _ANSI_SEQUENCE.sub("", self.config.serial_log.read_text(errors="replace"))

    def wait_for_log(self, pattern, timeout=TIMEOUT):
        """The next match of a regular expression in whole log lines, after the previous match."""

        def search():
            log = self.log()
            return re.compile(pattern).search(log, self._log_position, log.rfind("\n") + 1)

        match = self.wait_until(search, f"{pattern!r} in the log", timeout)
        self._log_position = match.end()
        return match

    def wait_for_text(self, text, timeout=TIMEOUT):
        """Waits for literal text on the text console, after the text last waited for."""
        found = self.wait_until(
            lambda: self.text().find(text, self._text_position) + 1, f"{text!r} on screen", timeout
        )
        self._text_position = found - 1 + len(text)

    def wait_for_status_code(self, value, timeout=TIMEOUT):
        return self.wait_for_log(rf"status code \w{{8}} {value:08X}", timeout)

    def wait_for_post(self):
        """Waits until the board has handed over to the POST flow; hot keys work from here."""
        self.wait_for_log("board: running POST")

    def enter_setup(self):
        """Taps Del during POST until setup is entered, then waits until setup reads keys. A tap
        that setup still sees does nothing there."""
        self.press_until("delete", lambda: re.search(SETUP_ENTERED, self.log()[self._log_position:]))
        self.wait_for_log(SETUP_LISTENS)

    # Screen

    def screenshot(self, save_as=None):
        """The screen as an RGB image of Pillow."""
        path = self.config.state / "screen.ppm"
        self.qmp.execute("screendump", filename=str(path.resolve()))
        with Image.open(path) as dump:
            screen = dump.convert("RGB")
        if save_as:
            screen.save(save_as)
        return screen

    def wait_for_screen(self, condition, what="the screen", timeout=TIMEOUT):
        """Returns the first screenshot that the condition accepts."""

        def check():
            screen = self.screenshot()
            return screen if condition(screen) else None

        return self.wait_until(check, what, timeout)

    def wait_for_change(self, before, box=None, timeout=TIMEOUT):
        """Waits until the screen, or its (left, top, right, bottom) box, is unlike `before`."""
        return self.wait_for_screen(lambda now: differs(before, now, box), "a change", timeout)

    def wait_for_still_screen(self, box=None, quiet=_QUIET, timeout=TIMEOUT):
        """Waits until the screen or the box has not changed for `quiet` seconds."""
        last, since = self.screenshot(), time.monotonic()

        def is_still(screen):
            nonlocal last, since
            if differs(last, screen, box):
                last, since = screen, time.monotonic()
            return time.monotonic() - since >= quiet

        return self.wait_for_screen(is_still, "a still screen", timeout)

    # Keyboard

    def press(self, *keys):
        """Presses keys by their QEMU names: press("delete"), press("down", "ret", "shift-tab").
        A key that is struck twice in a row is struck again once the screen shows the first."""
        before = None
        for index, key in enumerate(keys):
            if before is not None:
                self.wait_for_change(before)
            before = self.screenshot() if keys[index + 1:index + 2] == (key,) else None
            codes = key.split("-")
            self._send(*(_key_event(code, True) for code in codes),
                       *(_key_event(code, False) for code in reversed(codes)))
            time.sleep(_KEY_INTERVAL)

    def type(self, text):
        self.press(*map(_key_for, text))

    def press_until(self, key, condition, timeout=TIMEOUT):
        """Taps a key until the condition holds, as one taps Del during POST."""
        return self.wait_until(lambda: condition() or self.press(key), f"{key} to act", timeout)

    # Pointer, in screen pixels

    def move(self, x, y):
        def axis(name, position, size):
            value = (2 * position + 1) * _TABLET_RANGE // (2 * size)
            return {"type": "abs", "data": {"axis": name, "value": value}}

        width, height = self.config.resolution
        self._send(axis("x", x, width), axis("y", y, height))
        time.sleep(_BUTTON_INTERVAL)

    def button(self, name, down):
        self._send({"type": "btn", "data": {"button": name, "down": down}})
        time.sleep(_BUTTON_INTERVAL)

    def _tap(self, name, count=1):
        for _ in range(count):
            self.button(name, True)
            self.button(name, False)

    def click(self, x, y, button="left", count=1):
        """Two calls for the same place are two single clicks; count=2 is a double click."""
        place, when = self._last_click
        if place == (x, y):
            time.sleep(max(0.0, when + _DOUBLE_CLICK_TIME - time.monotonic()))
        self.move(x, y)
        self._tap(button, count)
        self._last_click = ((x, y), time.monotonic())

    def drag(self, start, end, steps=5):
        self.move(*start)
        self.button("left", True)
        for step in range(1, steps + 1):
            self.move(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        self.button("left", False)

    def wheel(self, steps):
        """Turns the wheel; positive is up."""
        self._tap("wheel-up" if steps > 0 else "wheel-down", abs(steps))

    def _send(self, *events):
        self.qmp.execute("input-send-event", events=list(events))


def _key_event(code, down):
    return {"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}}


def differs(first, second, box=None):
    if first.size != second.size:
        return True
    return ImageChops.difference(first.crop(box), second.crop(box)).getbbox() is not None


def bootable(probe):
    """The files of a drive that boots tests/system/probes/<probe>.cpp."""
    return {"EFI/BOOT/BOOTX64.EFI": FIRMWARE_BUILD / "probes" / f"{probe}.efi"}
