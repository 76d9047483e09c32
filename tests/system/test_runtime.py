from machine import bootable


def test_the_freestanding_runtime_works_and_a_reset_starts_afresh(machine):
    machine.add_disk(bootable("runtime"))
    machine.start("no-driver")
    report = "runtime: move 1 text 1 sort 1 jump 1 maths 1 reserve 1"
    assert machine.wait_for_log("runtime: .*")[0] == report
    machine.reset()
    machine.wait_for_log("board: entered")
