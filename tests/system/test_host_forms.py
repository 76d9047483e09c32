"""The setup engine against forms and HII services that nobody here wrote."""

from machine import bootable

MODEL = r"host forms: (\d+) form sets, (\d+) pages, (\d+) hidden controls: (.*)"
EDIT = r"host forms: found '(.*)', edit: (.*), save: (.*)"


def test_host_forms_parse_and_a_saved_value_survives_a_reset(machine):
    machine.add_disk(bootable("host_forms"))
    machine.start()
    form_sets, pages, hidden, status = machine.wait_for_log(MODEL).groups()
    assert status == "Success"
    assert 2 <= int(form_sets) < int(pages) and int(hidden) > 0
    assert machine.wait_for_log(EDIT).groups() == ("", "Success", "Success")

    machine.reset()
    assert machine.wait_for_log(EDIT)[1] == "iqn.2026-01.example:saved"
