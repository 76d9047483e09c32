#!/usr/bin/python3
"""Starts the reference board under QEMU. The system tests build their command lines here too."""

import argparse
import contextlib
import os
import re
import shlex
import shutil
import signal
import socket
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

import build_step
from build_step import BuildError
from fat_image import FatImage
from flash_chip import FlashChip
from update_server import FREE_ADDRESS, GATEWAY, SUBNET_MASK, UpdateServer

SOURCE_ROOT = Path(__file__).resolve().parent.parent
FIRMWARE_BUILD = SOURCE_ROOT / "build" / "firmware"
UPDATE_CAPSULE = FIRMWARE_BUILD / "usb" / "D450U-TALMOR-ZELT-2001.CAP"
HOST_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
HOST_BLANK_STORE = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
# The same host enforcing Secure Boot, with the usual keys enrolled. It keeps its variables in SMM.
SECURE_HOST_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.ms.fd")
SECURE_HOST_STORE = Path("/usr/share/OVMF/OVMF_VARS_4M.ms.fd")
ISOLATED_NETWORK = "user,restrict=on"

_VNC_FIRST_PORT = 5900


def _escape(value):
    return str(value).replace(",", ",,")


@dataclass
class QemuConfig:
    """One machine. Its state folder holds the variable store, the QMP socket and the logs."""

    state: Path
    rom: Path = FIRMWARE_BUILD / "board.rom"
    disks: list = field(default_factory=list)  # SATA images
    usb: list = field(default_factory=list)  # USB drive images
    options: str = ""  # switches for the board's optional parts
    network: str = ""  # a -netdev back end; no network card when empty
    files: dict = field(default_factory=dict)  # by name, for the board to read
    resolution: tuple = (1024, 768)  # the screen while setup runs, to which the pointer is mapped
    card: str = ""  # a -device for the display; empty: a VGA card whose first mode is `resolution`
    display: list = field(default_factory=lambda: ["-display", "none"])
    extra_args: list = field(default_factory=list)
    secure_boot: bool = False  # the host that enforces Secure Boot

    @property
    def host_code(self):
        return SECURE_HOST_CODE if self.secure_boot else HOST_CODE

    @property
    def store(self):
        return self.state / ("secure-variables.fd" if self.secure_boot else "variables.fd")

    @property
    def debug_log(self):
        return self.state / "debug.log"

    @property
    def serial_log(self):
        return self.state / "serial.log"

    @property
    def qmp_socket(self):
        # A socket's path holds only about 100 characters.
        path = self.state / "qmp.sock"
        return min(str(path), os.path.relpath(path), key=len)

    def prepare_state(self):
        self.state.mkdir(parents=True, exist_ok=True)
        if not self.store.exists():
            shutil.copyfile(SECURE_HOST_STORE if self.secure_boot else HOST_BLANK_STORE, self.store)

    def command(self):
        width, height = self.resolution
        command = [
            "qemu-system-x86_64", "-name", "Zelt Setup", "-nodefaults",
            "-machine", "q35,smm=on" if self.secure_boot else "q35", "-accel", "tcg", "-m", "512",
            "-drive", f"if=pflash,format=raw,readonly=on,file={self.host_code}",
            "-drive", f"if=pflash,format=raw,file={_escape(self.store)}",
            "-device", self.card or f"VGA,xres={width},yres={height}",
            "-device", f"pci-testdev,romfile={_escape(self.rom)}",
            "-device", "qemu-xhci,id=xhci", "-device", "usb-tablet",
            "-qmp", f"unix:{_escape(self.qmp_socket)},server=on,wait=off",
            "-serial", f"file:{self.serial_log}",
            "-debugcon", f"file:{self.debug_log}",
        ]
        if self.secure_boot:
            command += ["-global", "driver=cfi.pflash01,property=secure,value=on"]
        if self.options:
            command += ["-fw_cfg", f"name=opt/zelt/options,string={_escape(self.options)}"]
        for name, path in self.files.items():
            command += ["-fw_cfg", f"name=opt/zelt/{name},file={_escape(path)}"]
        if self.network:
            command += ["-netdev", f"{self.network},id=net", "-device", "virtio-rng-pci"]
            command += ["-device", "virtio-net-pci,netdev=net,romfile="]
        for index, image in enumerate(self.disks):
            command += _drive(f"sata{index}", image, f"ide-hd,bus=ide.{index}")
        for index, image in enumerate(self.usb):
            # By this id, a test pulls the stick with the monitor's device_del.
            command += _drive(f"usb{index}", image, f"usb-storage,removable=on,id=stick{index}")
        return command + self.display + self.extra_args


def _drive(name, image, device):
    return [
        "-drive", f"if=none,id={name},format=raw,file={_escape(os.fspath(image))}",
        "-device", f"{device},drive={name}",
    ]


def _free_vnc_display():
    for display in range(100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", _VNC_FIRST_PORT + display)) != 0:
                return display
    raise BuildError("no VNC port is free")


def choose_display(headless):
    if headless:
        return ["-display", "none"]
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return ["-display", "gtk"]
    display = _free_vnc_display()
    print(f"No display here: connect a VNC viewer to 127.0.0.1:{_VNC_FIRST_PORT + display}")
    return ["-display", f"vnc=127.0.0.1:{display}"]


def board_option_words():
    """The words that the board understands, read from its sources so that they stay in step:
    each part of its table, the options that take a text, the other switches, and no-PART."""
    board = SOURCE_ROOT / "board"
    table = re.search(r"kBoardParts\[\] = \{(.*?)\n\};", (board / "entry.cpp").read_text(), re.S)
    parts = re.findall(r'\{"([a-z0-9-]+)",', table.group(1))
    sources = "".join(path.read_text() for path in sorted(board.rglob("*.cpp")))
    asked = dict.fromkeys(re.findall(r'(Has|Get)Option\("([a-z0-9-]+)"\)', sources))
    texts = [f"{name}=TEXT" for kind, name in asked if kind == "Get"]
    switches = [name for kind, name in asked if kind == "Has" and name not in parts]
    return parts, parts + texts + switches + ["no-PART"]


def check_board_options(options):
    """Refuses a word that names no part or option of the board, as a typing error would
    otherwise start a board without what was asked for."""
    parts, known = board_option_words()
    for word in options.split():
        name, is_text, _ = word.partition("=")
        form = f"{name}=TEXT" if is_text else word
        if form in known or (word.startswith("no-") and word[3:] in parts):
            continue
        raise BuildError(f"no board option named {word}; there are: {', '.join(known)}")


def default_usb_drive(state):
    """The drive that a user finds plugged in. What setup saves on it is kept between runs."""
    path = state / "usb.img"
    drive = FatImage(path) if path.exists() else FatImage.create(path)
    for file in sorted((FIRMWARE_BUILD / "usb").glob("*")):
        drive.write(file.name, file)
    return drive


def run_with_update_server(config):
    signal.signal(signal.SIGTERM, signal.default_int_handler)  # or QEMU would outlive us
    with UpdateServer(config.state / "update_server", FIRMWARE_BUILD) as server:
        server.offer(UPDATE_CAPSULE)
        server.attach(config)
        print(f"An update is on offer by DHCP, or at the fixed address {FREE_ADDRESS} with mask "
              f"{SUBNET_MASK} and {GATEWAY} as gateway and DNS server.", flush=True)
        with contextlib.suppress(KeyboardInterrupt):
            if subprocess.run(config.command()).returncode != 0:
                raise BuildError("QEMU failed")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--state", type=Path, default=FIRMWARE_BUILD.parent / "run")
    parser.add_argument("--headless", action="store_true")
    parser.add_argument("--disk", type=Path, help="image to attach as a SATA drive")
    parser.add_argument("--usb", type=Path, help="image to attach as the USB drive")
    parser.add_argument("--options", default="", help="switches for the board's optional parts")
    parser.add_argument("--update-server", action="store_true", help="offer an internet update")
    parser.add_argument("--secure-boot", action="store_true",
                        help="a host that enforces Secure Boot, with the usual keys enrolled")
    parser.add_argument("--qemu-args", default=os.environ.get("QEMU_ARGS", ""))
    args = parser.parse_args()
    check_board_options(args.options)

    config = QemuConfig(args.state, options=args.options, network=ISOLATED_NETWORK,
                        secure_boot=args.secure_boot)
    for path in (config.rom, config.host_code, args.disk, args.usb):
        if path and not path.exists():
            raise BuildError(f"{path} does not exist")
    config.prepare_state()
    config.disks = [args.disk] if args.disk else []
    config.usb = [args.usb or default_usb_drive(config.state)]
    config.display = choose_display(args.headless)
    config.extra_args = FlashChip(config.state / "flash.img").qemu_args()
    config.extra_args += shlex.split(args.qemu_args)

    print(f"Press Del for setup. Variables and logs are in {config.state}; Ctrl+C stops.", flush=True)
    if args.update_server:
        run_with_update_server(config)
    else:
        command = config.command()
        os.execvp(command[0], command)


if __name__ == "__main__":
    build_step.run(main)
