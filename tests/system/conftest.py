"""Every test gets machines of its own, so the suite runs in parallel."""

import pytest

from machine import Machine
from qemu_launcher import FIRMWARE_BUILD
from update_server import UpdateServer


@pytest.fixture
def new_machine(tmp_path):
    """Makes machines that are not yet powered on, and stops them after the test."""
    machines = []

    def make(**settings):
        machines.append(Machine(tmp_path / f"vm{len(machines)}", **settings))
        return machines[-1]

    yield make
    for item in machines:
        try:
            # pytest shows this only for a failed test.
            print(f"--- {item.config.state}\n{item.log()[-3000:] if item.qmp else ''}")
            if item.qmp:
                item.screenshot(item.config.state / "last.png")
        except OSError:
            pass  # QEMU is gone, which the test has reported if it matters
        finally:
            item.stop()


@pytest.fixture
def machine(new_machine):
    return new_machine()


@pytest.fixture
def update_server(tmp_path):
    """Running, with nothing on offer yet. attach() a machine's config before its start."""
    with UpdateServer(tmp_path / "update_server", FIRMWARE_BUILD) as server:
        yield server
