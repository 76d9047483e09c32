"""Drives probes/network.cpp, which calls the network protocols as the update screens do."""

from machine import bootable
from qemu_launcher import UPDATE_CAPSULE

_KEYS = {
    "dhcp": "d", "fixed address": "f", "pppoe": "p", "pppoe, wrong password": "w",
    "index": "i", "download": "g", "disconnect": "c", "stop pppoe": "s",
}


class NetworkProbe:
    def __init__(self, machine, update_server):
        self.machine = machine
        update_server.attach(machine.config)
        machine.add_disk(bootable("network"))
        self._drive = machine.add_usb_drive()
        machine.start().wait_for_log("probe: ready")

    def run(self, step):
        """Returns the status by name."""
        self.machine.press(_KEYS[step])
        return self.machine.wait_for_log("probe: result (.*)").group(1)

    def has_saved_update(self):
        return self._drive.read(UPDATE_CAPSULE.name) == UPDATE_CAPSULE.read_bytes()
