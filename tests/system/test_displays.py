"""Displays that give setup less than it would like."""

from machine import bootable
from setup_screen import SetupUser

NO_MODE = "Setup cannot open: the display offers no graphics mode."


def test_a_card_without_memory_for_any_mode_is_said_so_once_and_the_machine_boots(machine):
    machine.config.extra_args += ["-global", "VGA.vgamem_mb=1"]
    machine.add_disk(bootable("loader"))
    machine.variables.set("Timeout", (600).to_bytes(2, "little"))
    machine.start()
    machine.wait_for_post()
    machine.press("delete")
    machine.wait_for_log("loader: started")
    assert machine.text().count(NO_MODE) == 1


def test_setup_takes_1024_by_768_although_the_card_lists_1024_by_600_first(machine):
    machine.config.card = "VGA,xres=1920,yres=1080"
    SetupUser(machine).power_on()
    assert machine.screenshot().size == (1024, 768)
