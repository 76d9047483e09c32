"""The network protocols and the board's HTTPS client, against stock servers."""

import re
import time

from network_probe import NetworkProbe
from qemu_launcher import UPDATE_CAPSULE
from update_server import FREE_ADDRESS, INDEX_PATHS, archive_path


def test_update_arrives_by_dhcp_and_by_fixed_address(machine, update_server):
    _, archive = update_server.offer(UPDATE_CAPSULE, versions=[1901, 2001, 1902])
    update_server.network.rate = len(archive) / 2
    probe = NetworkProbe(machine, update_server)

    assert [probe.run(step) for step in ("dhcp", "index", "download")] == ["Success"] * 3
    assert re.search(r"probe: address 192\.168\.77\.1\d\d", machine.log())
    assert f"probe: newest 2001 at {archive_path(2001)}" in machine.log()
    assert probe.has_saved_update()
    progress = [int(n) for n in re.findall(rf"Progress= (\d+)/{len(archive)}", machine.log())]
    assert progress == sorted(progress) and len(set(progress)) > 3

    update_server.network.rate = None
    steps = ("disconnect", "fixed address", "index", "download")
    assert [probe.run(step) for step in steps] == ["Success"] * 4
    assert f"probe: address {FREE_ADDRESS}" in machine.log()


def test_every_bad_server_gives_its_failure(machine, update_server):
    path, archive = update_server.offer(UPDATE_CAPSULE)
    probe = NetworkProbe(machine, update_server)
    assert probe.run("fixed address") == "Success"

    update_server.use_certificate(trusted=False)
    assert probe.run("index") == "Security Violation"
    update_server.use_certificate(names=["other.zelt.example"])
    assert probe.run("index") == "Security Violation"

    update_server.fall_silent()
    began = time.monotonic()
    assert probe.run("index") == "Time out"
    assert time.monotonic() - began < 60

    update_server.use_certificate()
    assert probe.run("index") == "Success"
    update_server.publish(path, b"No such file", status=404)
    assert probe.run("download") == "Not Found"
    update_server.publish(path, archive, cut_after=len(archive) // 2)
    assert probe.run("download") == "End of File"
    update_server.publish(INDEX_PATHS[0], b"")
    assert probe.run("index") == "Not Found"
    assert "CopyFileToUSB" not in machine.log()
