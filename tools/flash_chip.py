"""The scratch drive that the reference board takes for its flash chip."""

from pathlib import Path

LABEL_SIZE = 4096
CAPACITY = 16 << 20

_LABEL = b"ZELT FLASH CHIP\n"


class FlashChip:
    def __init__(self, path):
        """Makes a blank chip, unless the file is there."""
        self.path = Path(path)
        if not self.path.exists():
            with self.path.open("wb") as file:
                file.write(_LABEL)
                file.truncate(LABEL_SIZE + CAPACITY)

    def read(self, size=CAPACITY):
        return self.path.read_bytes()[LABEL_SIZE : LABEL_SIZE + size]

    def is_blank(self):
        return self.read() == bytes(CAPACITY)

    def qemu_args(self, bytes_per_second=1 << 20, failing_offset=None):
        """Attaches the chip. It is slow, as chips are, and may refuse to write at one offset."""
        path = str(self.path).replace(",", ",,")
        drive = f"if=none,id=chip,format=raw,throttling.bps-write={bytes_per_second}"
        if failing_offset is None:
            drive += f",file={path}"
        else:
            fault = {"event": "write_aio", "sector": (LABEL_SIZE + failing_offset) // 512}
            drive += f",werror=report,file.driver=blkdebug,file.image.filename={path}"
            drive += "".join(f",file.inject-error.0.{key}={value}" for key, value in fault.items())
        return ["-drive", drive, "-device", "virtio-blk-pci,drive=chip"]
