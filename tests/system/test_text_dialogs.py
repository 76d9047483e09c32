"""The text dialogs on a real console: those that other components ask for, and the drive prompt."""

import pytest
from machine import bootable, differs
from text_box import TextBox, shows_entry_field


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


# The drive's name heads the box; the rows above and below the field say what to type.
@pytest.mark.parametrize("language", ["de-DE", "ja-JP"])
def test_the_drive_password_prompt_is_worded_in_a_latin_and_a_cjk_language(machine, language):
    machine.add_disk(bootable("loader"))
    machine.variables.set("Timeout", b"\0\0")
    machine.variables.set("PlatformLang", language.encode() + b"\0")
    machine.start("security-drive drive-user-password=ABC")
    machine.wait_for_screen(shows_entry_field, "the drive password prompt")
    prompt = TextBox(machine.wait_for_still_screen())
    machine.screenshot(machine.config.state / f"drive-{language}.png")
    assert prompt.text_columns(1) >= 3 * 8 and prompt.text_columns(3) >= 3 * 8
    assert prompt.frame_is_whole()
    machine.type("abc\n")
    machine.wait_for_log("security drive: unlock: Success")
