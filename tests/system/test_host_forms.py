"""The setup engine against forms and HII services that nobody here wrote."""

import re

from machine import bootable
from qemu_launcher import ISOLATED_NETWORK

MODEL = r"host forms: (\d+) form sets, (\d+) pages, (\d+) hidden controls: (.*)"
EDIT = r"host forms: found '(.*)', edit: (.*), save: (.*)"
CALLBACKS = r"host callbacks: "
CHANGED = 1
FORM_SUBMIT_EXIT = 4


def test_host_forms_parse_and_a_saved_value_survives_a_reset(machine):
    machine.add_disk(bootable("host_forms"))
    machine.start()
    form_sets, pages, hidden, status = machine.wait_for_log(MODEL).groups()
    assert status == "Success"
    assert 2 <= int(form_sets) < int(pages) and int(hidden) > 0
    assert machine.wait_for_log(EDIT).groups() == ("", "Success", "Success")

    machine.reset()
    assert machine.wait_for_log(EDIT)[1] == "iqn.2026-01.example:saved"


def test_host_drivers_that_take_no_action_on_changing_are_still_told_of_the_change(machine):
    # The network card brings the IPv4 form.
    machine.config.network = ISOLATED_NETWORK
    machine.add_disk(bootable("host_form_callbacks"))
    machine.start()
    before = machine.wait_for_log(CALLBACKS + "before: DHCP (.*), address (.*)")
    assert before.groups() == ("hidden", "hidden")
    ticked = machine.wait_for_log(CALLBACKS + "ticked: (.*), value (.*), DHCP (.*), address (.*)")
    assert ticked.groups() == ("Success", "1", "shown", "shown")
    assert machine.wait_for_log(CALLBACKS + "committed: (.*)")[1] == "Success"
    reported = CALLBACKS + r"question (\d+), action (\d+): (.*), request (\d+)"
    calls = re.findall(reported, machine.log())
    changed = [call for call in calls if call[1] == str(CHANGED)]
    # The "Configured" checkbox, then the platform form's ACTION, which asks to submit and leave.
    assert len(changed) == 2, calls
    assert changed[1][2:] == ("Success", str(FORM_SUBMIT_EXIT))
