"""Takes the pictures of docs/screenshots. Each function is a screen, named like its file."""

import sys
import tempfile
import time
from pathlib import Path

import build_step
from brisk_flash import BriskFlash
from build_step import check_names
from machine import Machine, bootable
from qemu_launcher import UPDATE_CAPSULE
from setup_screen import SetupUser

FOLDER = Path(__file__).resolve().parents[2] / "docs" / "screenshots"
# The side panel takes its first readings one after the other.
READINGS_SECONDS = 2.5

SCREENS = []


def screen(steps):
    """Registers a function that starts on the Main tab and leads to its screen."""
    SCREENS.append(steps)
    return steps


@screen
def advanced_tuning(user):
    user.step_to_tab("Tuning")


@screen
def advanced_main(user):
    pass


@screen
def option_list(user):
    user.step_to_tab("Tuning")
    user.down()
    user.press("ret", "down", "down")


@screen
def submenu(user):
    user.step_to_tab("Advanced")
    user.down(2)
    user.press("ret")
    user.down()


@screen
def save_review(user):
    user.step_to_tab("Tuning")
    user.down()
    user.press("shift-equal", "shift-equal")
    user.down(2)
    user.press("shift-equal")
    user.open_popup("f10")


@screen
def general_help(user):
    user.open_popup("f1")


@screen
def starlist(user):
    user.press("f3")
    user.click(60, 144)
    user.click(570, 566)


@screen
def search(user):
    user.press("f9")
    user.machine.type("fan")
    user.press("ret")


@screen
def brisk_mode(user):
    user.press("f7")


@screen
def vixfan(user):
    user.open_popup("f6")
    user.click(197, 333)  # the chassis fan
    user.click(667, 583)  # Manual
    user.act(lambda: user.machine.drag((583, 377), (607, 335)))
    user.machine.move(1023, 767)


@screen
def boot_menu(user):
    brisk_mode(user)
    user.click(820, 652)


@screen
def date_and_time(user):
    user.click(130, 60)


@screen
def front_page(user):
    user.open_popup("esc")
    user.press("ret")


@screen
def update_method(user):
    user.step_to_tab("Tool")
    user.open_popup("ret")


@screen
def brisk_flash(user):
    update_method(user)
    user.flash.close_dialog("ret", "ret")
    user.machine.press("right", "end")
    user.flash.read_file()
    user.machine.press("ret")
    user.machine.wait_for_log("flash: writing")


@screen
def internet_connection(user):
    update_method(user)
    user.flash.next_dialog("right", "ret", "ret")
    user.machine.press("ret")
    user.machine.wait_for_post()
    user.flash.wait_for_first_dialog()
    user.flash.next_dialog("right", "ret", "ret")


@screen
def internet_fixed_ip(user):
    internet_connection(user)
    user.flash.next_dialog("right", "right", "ret", "ret")
    user.machine.type("192\t168\t1\t50\t255\t255\t255\t0\t192\t168\t1\t1\t")


@screen
def boot_priority(user):
    front_page(user)
    user.click(674, 200)
    user.machine.move(1023, 767)


@screen
def password_dialog(user):
    user.press("end", "ret", "down")
    user.open_popup("ret")
    user.press(*"abc")


@screen
def screen_capture(user):
    user.open_popup("f12")


@screen
def user_profile(user):
    user.step_to_tab("Tool")
    user.down()
    user.press("ret")


def take(steps):
    with tempfile.TemporaryDirectory() as state:
        machine = Machine(Path(state))
        machine.add_disk(bootable("loader"))
        machine.add_usb_drive({**bootable("loader"), UPDATE_CAPSULE.name: UPDATE_CAPSULE})
        flash = BriskFlash(machine, bytes_per_second=UPDATE_CAPSULE.stat().st_size // 8)
        try:
            user = SetupUser(machine).power_on()
            user.flash = flash
            machine.move(1023, 767)
            time.sleep(READINGS_SECONDS)
            steps(user)
            time.sleep(READINGS_SECONDS)
            path = FOLDER / f"{steps.__name__.replace('_', '-')}.png"
            machine.screenshot().save(path, optimize=True)
            print(path)
        finally:
            machine.stop()


def main():
    names = sys.argv[1:]
    check_names(names, [steps.__name__ for steps in SCREENS], "screenshot")
    FOLDER.mkdir(exist_ok=True)
    for steps in SCREENS:
        if steps.__name__ in names or not names:
            take(steps)


if __name__ == "__main__":
    build_step.run(main)
