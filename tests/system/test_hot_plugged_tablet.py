"""Tablets plugged in while setup runs drive the pointer, and one pulled leaves the others working."""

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
