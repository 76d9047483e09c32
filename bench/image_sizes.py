"""What the product takes up in a flash chip."""

from qemu_launcher import FIRMWARE_BUILD

for figure, name in (("driver_kib", "ZeltSetup.efi"), ("volume_kib", "setup.fv")):
    print(figure, -(-(FIRMWARE_BUILD / name).stat().st_size // 1024))
