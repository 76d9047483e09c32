"""Drive images with one FAT partition, made and read with mtools."""

import struct
import subprocess
import tempfile
import zlib
from pathlib import Path, PurePosixPath

_SECTOR = 512
_FIRST_SECTOR = 2048
_PARTITION_FAT16_LBA = 0x0E


class FatImage:
    def __init__(self, path):
        self.path = Path(path)

    @classmethod
    def create(cls, path, files=None, size_mib=64, label="ZELT"):
        """A new image holding {name: bytes or Path}; names use forward slashes."""
        image = cls(path)
        sectors = size_mib * 1024 * 1024 // _SECTOR - _FIRST_SECTOR
        disk_signature = zlib.crc32(image.path.name.encode())
        partition = struct.pack("<4xB3xII", _PARTITION_FAT16_LBA, _FIRST_SECTOR, sectors)
        table = bytes(440) + struct.pack("<I2x", disk_signature) + partition
        with open(path, "wb") as file:
            file.write(table.ljust(_SECTOR - 2, b"\0") + b"\x55\xaa")
            file.truncate(size_mib * 1024 * 1024)
        image._run("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-v", label, "::")
        for name, content in (files or {}).items():
            image.write(name, content)
        return image

    def _run(self, tool, *arguments):
        command = [tool, "-i", f"{self.path}@@{_FIRST_SECTOR * _SECTOR}", *arguments]
        return subprocess.run(command, check=True, capture_output=True).stdout

    def write(self, name, content):
        data = content.read_bytes() if isinstance(content, Path) else content
        with tempfile.TemporaryDirectory() as staging:
            staged = Path(staging, name)
            staged.parent.mkdir(parents=True, exist_ok=True)
            staged.write_bytes(data)
            self._run("mcopy", "-s", "-o", Path(staging, PurePosixPath(name).parts[0]), "::")

    def read(self, name):
        return self._run("mcopy", f"::{name}", "-")

    def names(self):
        """The path of every file, in the form that read() takes."""
        try:
            listing = self._run("mdir", "-/", "-b", "::").decode().splitlines()
        except subprocess.CalledProcessError:  # how mdir reports an empty drive
            return []
        return sorted(line.removeprefix("::/") for line in listing if not line.endswith("/"))

    def __fspath__(self):
        return str(self.path)
