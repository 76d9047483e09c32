"""Tablets plugged in while setup runs drive the pointer, and one pulled leaves the others working,
in the middle of a drag too."""

import re

from machine import bootable
from setup_screen import SetupUser, selected_tab, tab_position

_ANONYMOUS_DEVICES = "/machine/peripheral-anon"


def _tablet_at_start(machine):
    children = machine.qmp.execute("qom-list", path=_ANONYMOUS_DEVICES)
    tablets = [child["name"] for child in children if child["type"] == "child<usb-tablet>"]
    return tablets and f"{_ANONYMOUS_DEVICES}/{tablets[0]}"


def _clicks_open(machine, tab):
    """Clicks the tab until it is open: the host's USB stack takes a moment to find a new device."""
    machine.wait_until(
        lambda: selected_tab(machine.screenshot()) == tab or machine.click(*tab_position(tab)),
        f"a click on {tab} to act")


def test_tablets_plugged_in_while_setup_runs_take_over_from_those_pulled(machine):
    user = SetupUser(machine).power_on()
    machine.qmp.execute("device_del", id=_tablet_at_start(machine))
    machine.wait_until(lambda: not _tablet_at_start(machine), "the tablet to go")

    machine.qmp.execute("device_add", driver="usb-tablet", id="second")
    _clicks_open(machine, "Boot")
    # With two, the one left goes on when the other is pulled. Keys work all along.
    machine.qmp.execute("device_add", driver="usb-tablet", id="third")
    user.step_to_tab("Tool")
    machine.qmp.execute("device_del", id="second")
    _clicks_open(machine, "Monitor")


def _current_mouse(machine):
    """QEMU sends pointer input to this one: the tablet that was read last."""
    return next(mouse["index"] for mouse in machine.qmp.execute("query-mice") if mouse["current"])


def _usb_devices(machine):
    """The counts of USB devices that the probe has seen, in order."""
    return [int(count) for count in re.findall(r"inventory: usb devices (\d+)\n", machine.log())]


def test_a_tablet_pulled_while_another_drags_leaves_the_drag_alone(machine):
    machine.variables.set("Timeout", bytes(2))
    machine.add_usb_drive(bootable("inventory"))
    machine.start().wait_for_log("inventory: listening")
    first, mice = _tablet_at_start(machine), machine.qmp.execute("query-mice")
    machine.qmp.execute("device_add", driver="usb-tablet", id="second")
    machine.wait_until(
        lambda: _current_mouse(machine) not in {mouse["index"] for mouse in mice}
        and (counts := _usb_devices(machine)) and counts[-1] > counts[0],
        "the board to read the second tablet")

    machine.move(100, 100)
    machine.button("left", True)
    machine.wait_for_log("pointer 100 100 6\n")
    machine.qmp.execute("device_del", id=first)
    machine.wait_until(lambda: (counts := _usb_devices(machine))[-1] < max(counts),
                       "the board to see the first tablet go")
    machine.move(300, 200)
    machine.button("left", False)
    machine.wait_for_log("pointer 300 200 0\n")
    codes = re.findall(r"pointer \d+ \d+ (\d+)\n", machine.log().rpartition("pointer 100 100 6\n")[2])
    # Held all along, then let go once: a second press would need a release first.
    assert codes == ["6"] * (len(codes) - 1) + ["0"]
