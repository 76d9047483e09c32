"""The graphical setup with forms that it has never seen, and its other two ways in."""

import struct

from machine import bootable

SETUP_ENTERED = "03050007"
LIGHTING_GUID = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"
LIGHTING_BRIGHTNESS = 1

# Parts of the screen in which only a key changes anything; the page has a clock on the Main tab.
TABS = (0, 88, 1024, 120)
PAGE = (0, 122, 820, 720)


def act(machine, *keys, box=PAGE):
    """Presses each key once the one before it has shown its effect."""
    for key in keys:
        before = machine.wait_for_still_screen(box, quiet=0.2)
        machine.press(key)
        machine.wait_for_change(before, box)


def wait_for_page(machine):
    """Waits until setup has painted the canvas near the left edge, which POST leaves black."""
    machine.wait_for_screen(lambda screen: screen.getpixel((2, 400)) != (0, 0, 0), "setup")


def enter(machine, key):
    machine.wait_for_post()
    machine.press_until(key, lambda: SETUP_ENTERED in machine.log())
    wait_for_page(machine)


def test_forms_of_the_host_and_of_a_card_are_edited_and_saved(machine):
    enter(machine.start(), "delete")
    act(machine, "right", "right", box=TABS)

    # The lighting controller is the last of the other drivers. Its self-test adds two rows.
    act(machine, "end", "ret", "down", "down", "9", "end")
    before = machine.wait_for_still_screen(PAGE)
    machine.press("ret")
    machine.wait_for_log("lighting: self-test 1 passed")
    machine.wait_for_change(before, PAGE)

    # Before it comes the host's iSCSI driver, which accepts only a well-formed initiator name.
    act(machine, "esc", "up", "ret", "down", "i", "q", "n", "dot", "2", "0", "2", "6", "f10")
    machine.press("ret")
    machine.wait_for_reset()
    assert machine.variables.get("Lighting", LIGHTING_GUID)[LIGHTING_BRIGHTNESS] == 9
    assert any(item.data == b"iqn.2026\0" for item in machine.variables.all())


def test_the_boot_popup_boots_the_row_that_was_chosen(machine):
    machine.add_disk(bootable("loader"))
    machine.add_disk(bootable("loader"))
    enter(machine.start(), "f8")
    act(machine, "down")
    machine.press("ret")
    booted = int(machine.wait_for_log(r"loader: started from Boot(\w{4})")[1], 16)
    assert booted == struct.unpack("<2H", machine.variables.get("BootOrder"))[1]


def test_send_form_opens_three_times_and_memory_use_stays_level(machine):
    machine.add_disk(bootable("send_form"))
    machine.variables.set("Timeout", bytes(2))
    machine.start()
    pages = []
    for run in range(1, 4):
        machine.wait_for_log("send form: calling")
        wait_for_page(machine)
        act(machine, "end", "ret")
        machine.wait_for_log(f"lighting: self-test {run} passed")
        # Escape leads to the front page, whose second button leaves setup.
        act(machine, "esc", "ret", "right")
        machine.press("ret")
        pages.append(int(machine.wait_for_log(r"send form: Success, (\d+) pages")[1]))
    print(pages)
    assert pages[2] <= pages[1] + 8
