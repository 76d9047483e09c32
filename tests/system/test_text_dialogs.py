"""The text dialogs on a real console: those that other components ask for, and the drive prompt."""

from machine import bootable, differs


def test_another_component_shows_each_dialog_and_the_screen_comes_back(machine, tmp_path):
    machine.add_disk(bootable("dialogs"))
    machine.variables.set("Timeout", b"\0\0")
    machine.start()

    def answer(name, shown, keys, outcome):
        machine.wait_for_text(shown)
        machine.wait_for_still_screen()
        machine.screenshot(tmp_path / f"{name}.png")
        for key in keys:
            # A dialog takes a key struck again too soon for the repeat of a held one, so each key
            # waits for the one before to show.
            before = machine.screenshot()
            machine.press(key)
            machine.wait_for_change(before)
        assert machine.wait_for_log(rf"dialogs: {name}: (.*)")[1] == outcome
        screen = machine.screenshot()
        machine.press("spc")
        return screen

    cleared = answer("message", "Shall we go on?", ["right", "ret"], "Success, 1")
    assert cleared.getbbox() is None
    beneath = answer("progress", "60%", ["x"], f"Success, {ord('x')}")
    assert not differs(beneath, answer("menu", "Choose one", ["down", "ret"], "Success, 3"))
    assert not differs(beneath, answer("entry", "Sign in", ["q", "z", "j", "ret"], "Success, 3"))
    assert "qzj" not in machine.text()


def test_a_locked_drive_is_unlocked_at_post_and_frozen_for_the_boot(machine, tmp_path):
    machine.add_disk(bootable("loader"))
    machine.variables.set("Timeout", b"\0\0")
    machine.start("security-drive drive-user-password=ABC")
    machine.wait_for_text("Press ESC To Enter Master Password")
    machine.wait_for_still_screen()
    machine.screenshot(tmp_path / "drive.png")
    machine.type("abc")
    machine.press("ret")
    machine.wait_for_log("security drive: unlock: Success")
    machine.wait_for_log("security drive: frozen")
    machine.wait_for_log("loader: started from Boot")
