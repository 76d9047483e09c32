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


def _kernel_packages(flavour):
    """Newest first: a mirror may list a security update that it lacks."""
    return re.findall(r"^Depends: (linux-image-\S+)", _output("apt-cache", "show", flavour), re.M)


def _extract(packages, files, folder):
    """Takes {name in the folder: glob} from the first of the packages that can be downloaded."""
    errors = ""
    for package in packages:
        with tempfile.TemporaryDirectory(dir=_CACHE) as scratch:
            result = subprocess.run(["apt-get", "-qq", "-oAcquire::Retries=3", "download", package],
                                    cwd=scratch, capture_output=True, text=True)
            errors += result.stderr
            if result.returncode == 0:
                _output("dpkg-deb", "--extract", next(Path(scratch).glob("*.deb")), scratch)
                for name, pattern in files.items():
                    next(Path(scratch).glob(pattern)).rename(folder / name)
                return
    raise RuntimeError(f"{errors}cannot download any of {packages}")


def fetch(flavour=_FLAVOUR, modules=("efivarfs",)):
    """The folder that holds a kernel flavour's vmlinuz, these of its modules, and busybox."""
    folder = _CACHE / flavour
    folder.mkdir(parents=True, exist_ok=True)
    with open(folder / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (folder / "busybox").exists():
            files = {f"{module}.ko": f"lib/modules/**/{module}.ko" for module in modules}
            _extract(_kernel_packages(flavour), {"vmlinuz": "boot/vmlinuz-*", **files}, folder)
            _extract(["busybox-static"], {"busybox": "bin/busybox"}, folder)
    return folder


def _cpio_entry(name, mode=0, data=b""):
    def padded(part):
        return part + bytes(-len(part) % 4)

    # Inode, mode, owner, group, links, time, size, four device numbers, name size, checksum.
    fields = (0, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name) + 1, 0)
    header = "070701" + "".join(f"{field:08X}" for field in fields)
    return padded(f"{header}{name}\0".encode()) + padded(data)


def pack_initrd(files, folders=()):
    """An archive of {relative path: bytes}, all of them executable."""
    parents = {str(parent) for name in files for parent in Path(name).parents[:-1]}
    entries = [_cpio_entry(name, _DIRECTORY) for name in sorted({*folders, *parents})]
    entries += [_cpio_entry(name, _PROGRAM, data) for name, data in files.items()]
    return b"".join(entries) + _cpio_entry("TRAILER!!!")


def kernel():
    return (fetch() / "vmlinuz").read_bytes()


def initrd(script):
    """A user space that mounts sysfs and the UEFI variables, and then runs the shell script."""
    programs = {name: (fetch() / name).read_bytes() for name in ("busybox", "efivarfs.ko")}
    return pack_initrd({**programs, "init": (_INIT + script).encode()}, ["bin", "sys"])
