"""From the driver's dispatch to the OS loader, over the host firmware's time before the board."""

import statistics
import tempfile
from pathlib import Path

from machine import Machine, bootable

BOOTS = 4


def measure_boot(machine):
    machine.start()
    board, driver, loader = (
        int(machine.wait_for_log(rf"{event}.* at tsc (\d+)")[1])
        for event in ("board: entered", "board: dispatching", "loader: started")
    )
    machine.stop()
    return (loader - driver) / board


with tempfile.TemporaryDirectory() as state:
    machine = Machine(Path(state))
    machine.variables.set("Timeout", bytes(2))
    machine.add_disk(bootable("loader"))
    try:
        # The first boot also fills the empty variable store.
        ratios = [measure_boot(machine) for _ in range(BOOTS)][1:]
    finally:
        machine.stop()
print("boot_overhead", statistics.median(ratios))
