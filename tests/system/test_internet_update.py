"""The update screens, from the choice of the connection to the flash chip."""

from brisk_flash import BriskFlash, count_progress_pixels, has_connection_result, same_dialog
from qemu_launcher import UPDATE_CAPSULE
from update_server import FREE_ADDRESS, GATEWAY, SUBNET_MASK

NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
INTERNET_BUTTON = (110, 251)


def download_and_flash(flash):
    """From the offer on. Returns how many lengths of the download's bar were seen."""
    machine = flash.machine
    machine.press("ret")
    lengths = set()

    def is_downloaded():
        lengths.add(count_progress_pixels(machine.screenshot()))
        return "flash: driver of the update file started" in machine.log()

    machine.wait_until(is_downloaded, "the download")
    flash.wait_for_dialog()
    machine.press_until("ret", lambda: "flash: writing" in machine.log())
    machine.wait_for_log("flash: wrote version 2001")
    machine.wait_for_reset()
    assert flash.is_flashed()
    return len(lengths)


def test_turns_the_network_on_and_updates_by_dhcp(machine, update_server):
    _, archive = update_server.offer(UPDATE_CAPSULE, versions=[1901, 2001, 1902])
    update_server.network.rate = len(archive) / 3
    update_server.attach(machine.config)
    drive = machine.add_usb_drive()
    flash = BriskFlash(machine)
    methods = flash.start()

    flash.next_dialog("right", "ret", "ret")
    machine.press("ret")
    machine.wait_for_reset()
    machine.wait_for_post()
    machine.wait_for_post()
    assert same_dialog(flash.wait_for_first_dialog(), methods)

    flash.next_dialog("right", "ret", "ret")
    flash.next_dialog("ret", "ret")
    assert download_and_flash(flash) > 2
    assert drive.read(UPDATE_CAPSULE.name) == UPDATE_CAPSULE.read_bytes()


def test_bad_servers_write_nothing_and_fixed_addresses_update(machine, update_server):
    path, archive = update_server.offer(UPDATE_CAPSULE)
    update_server.attach(machine.config)
    machine.variables.set("NetworkStackVar", b"\1" + bytes(7), NETWORK_STACK_GUID)
    machine.variables.set("Setup", bytes(454), SETUP_GUID)
    flash = BriskFlash(machine)
    flash.start()

    flash.next_dialog("right", "ret", "ret")
    flash.next_dialog("right", "right", "ret", "ret")
    for address in (FREE_ADDRESS, SUBNET_MASK, GATEWAY, GATEWAY):
        machine.type(address.replace(".", "\t") + "\t")
    offer = flash.next_dialog("ret")

    faults = [
        lambda: update_server.publish(path, archive, cut_after=len(archive) // 2),
        lambda: update_server.publish(path, b"No such file", status=404),
        lambda: update_server.use_certificate(trusted=False),
    ]
    results = []
    for break_server in faults:
        break_server()
        machine.press("ret")
        machine.wait_for_screen(has_connection_result, "the failure")
        results.append(flash.wait_for_dialog())
        flash.close_dialog("ret")

        # The link was dropped, but the addresses are still there.
        update_server.use_certificate()
        machine.click(*INTERNET_BUTTON)
        flash.wait_for_dialog()
        flash.next_dialog("right", "right", "ret", "ret")
        assert same_dialog(flash.next_dialog("up", "up", "ret"), offer)
    assert all(same_dialog(result, results[0]) for result in results)
    assert flash.chip.is_blank()

    update_server.publish(path, archive)
    download_and_flash(flash)
