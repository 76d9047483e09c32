"""Debian's own kernel with a minimal user space, for tests that need a real operating system."""

import fcntl
import re
import subprocess
import tempfile
from pathlib import Path

from qemu_launcher import FIRMWARE_BUILD

_CACHE = FIRMWARE_BUILD.parent / "linux_guest"
_FLAVOUR = "linux-image-cloud-amd64"
_DIRECTORY = 0o040755
_PROGRAM = 0o100755

_INIT = """#!/busybox sh
/busybox --install -s /bin
mount -t sysfs sysfs /sys
insmod /efivarfs.ko
mount -t efivarfs efivarfs /sys/firmware/efi/efivars
"""


def _output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def _kernel_packages():
    """Newest first: a mirror may list a security update that it lacks."""
    return re.findall(r"^Depends: (linux-image-\S+)", _output("apt-cache", "show", _FLAVOUR), re.M)


def _extract(packages, files):
    """Takes {name in the cache: glob} from the first of the packages that can be downloaded."""
    errors = ""
    for package in packages:
        with tempfile.TemporaryDirectory(dir=_CACHE) as scratch:
            result = subprocess.run(["apt-get", "-qq", "-oAcquire::Retries=3", "download", package],
                                    cwd=scratch, capture_output=True, text=True)
            errors += result.stderr
            if result.returncode == 0:
                _output("dpkg-deb", "--extract", next(Path(scratch).glob("*.deb")), scratch)
                for name, pattern in files.items():
                    next(Path(scratch).glob(pattern)).rename(_CACHE / name)
                return
    raise RuntimeError(f"{errors}cannot download any of {packages}")


def _fetch(name):
    _CACHE.mkdir(parents=True, exist_ok=True)
    with open(_CACHE / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (_CACHE / "busybox").exists():
            _extract(_kernel_packages(),
                     {"vmlinuz": "boot/vmlinuz-*", "efivarfs.ko": "lib/modules/**/efivarfs.ko"})
            _extract(["busybox-static"], {"busybox": "bin/busybox"})
    return (_CACHE / name).read_bytes()


def _cpio_entry(name, mode=0, data=b""):
    def padded(part):
        return part + bytes(-len(part) % 4)

    # Inode, mode, owner, group, links, time, size, four device numbers, name size, checksum.
    fields = (0, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name) + 1, 0)
    header = "070701" + "".join(f"{field:08X}" for field in fields)
    return padded(f"{header}{name}\0".encode()) + padded(data)


def kernel():
    return _fetch("vmlinuz")


def initrd(script):
    """A user space that mounts sysfs and the UEFI variables, and then runs the shell script."""
    programs = {name: _fetch(name) for name in ("busybox", "efivarfs.ko")}
    programs["init"] = (_INIT + script).encode()
    entries = [_cpio_entry(name, _DIRECTORY) for name in ("bin", "sys")]
    entries += [_cpio_entry(name, _PROGRAM, data) for name, data in programs.items()]
    return b"".join(entries) + _cpio_entry("TRAILER!!!")
