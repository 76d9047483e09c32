"""PPPoE against Debian's pppoe-server and pppd. Run by `make interop`, as it needs a full kernel.

A Linux guest is the concentrator, and routes its subscriber to the update server.
"""

import contextlib
import re
import subprocess
from pathlib import Path

import pytest

import linux_guest
from network_probe import NetworkProbe
from qemu_launcher import UPDATE_CAPSULE
from update_server import GATEWAY

CONCENTRATOR = "192.168.77.2"
SUBSCRIBERS = "10.64.0.0/24"
FIRMWARE_MAC = bytes.fromhex("525400123456")
PPPOE_TYPES = {b"\x88\x63", b"\x88\x64"}

PROGRAMS = ["/usr/sbin/pppd", "/usr/sbin/pppoe", "/usr/sbin/pppoe-server"]
MODULES = ["e1000", "slhc", "ppp_generic", "ppp_async"]

INIT = f"""#!/busybox sh
/busybox --install -s /bin
mount -t proc proc /proc
mount -t devtmpfs dev /dev
mkdir /dev/pts && mount -t devpts pts /dev/pts
for module in {" ".join(MODULES)}; do insmod /$module.ko; done
syslogd -O /dev/console
ip address add {CONCENTRATOR}/24 dev eth0
ip link set eth0 up
ip route add default via {GATEWAY}
echo 1 > /proc/sys/net/ipv4/ip_forward
/usr/sbin/pppoe-server -I eth0 -S BIOS -C concentrator -L 10.64.0.1 -R 10.64.0.7 -N 8
until ping -c 1 -W 1 {GATEWAY}; do :; done
echo concentrator: ready
exec sleep 9999
"""


def make_initrd(kernel_folder, options):
    libraries = subprocess.run(["ldd", *PROGRAMS], check=True, capture_output=True, text=True).stdout
    paths = {*PROGRAMS, *re.findall(r"(/\S+) \(0x", libraries)}
    files = {path.lstrip("/"): Path(path).read_bytes() for path in paths}
    for name in ("busybox", *(f"{module}.ko" for module in MODULES)):
        files[name] = (kernel_folder / name).read_bytes()
    secrets = b'subscriber * "open sesame" *\n'
    files |= {"init": INIT.encode(), "etc/ppp/options": b"", "etc/ppp/pppoe-server-options": options.encode(),
              "etc/ppp/pap-secrets": secrets, "etc/ppp/chap-secrets": secrets}
    return linux_guest.pack_initrd(files, ["bin", "dev", "proc", "run", "var", "var/run"])


@contextlib.contextmanager
def concentrator(folder, network, options):
    """Yields a function that reads the guest's console."""
    kernel_folder = linux_guest.fetch("linux-image-amd64", MODULES)
    (folder / "initrd").write_bytes(make_initrd(kernel_folder, options))
    console = folder / "concentrator.log"
    console.touch()
    network.run(f"ip route add {SUBSCRIBERS} via {CONCENTRATOR}")
    guest = subprocess.Popen([
        "qemu-system-x86_64", "-nodefaults", "-display", "none", "-m", "256",
        "-kernel", kernel_folder / "vmlinuz", "-initrd", folder / "initrd",
        "-append", "console=ttyS0 quiet", "-serial", f"file:{console}",
        "-netdev", f"{network.netdev},id=net", "-device", "e1000,netdev=net,mac=52:54:00:00:00:02",
    ])
    try:
        yield console.read_text
    finally:
        guest.kill()
        guest.wait()
        print(console.read_text()[-5000:])


@pytest.mark.parametrize("login", ["PAP", "CHAP"])
def test_update_arrives_over_pppoe(login, machine, update_server, tmp_path):
    update_server.offer(UPDATE_CAPSULE)
    frames = []
    update_server.network.on_frame = frames.append
    options = f"require-{login.lower()} ms-dns {update_server.dns_address} lcp-echo-interval 2 debug"

    with concentrator(tmp_path, update_server.network, options) as console:
        probe = NetworkProbe(machine, update_server)
        machine.wait_until(lambda: "concentrator: ready" in console(), "the concentrator")
        frames.clear()

        assert probe.run("pppoe, wrong password") == "Invalid Parameter"
        assert [probe.run(step) for step in ("pppoe", "index", "download")] == ["Success"] * 3
        assert f"!!PPP {login} Configure Request!!" in machine.log()
        assert re.search(r"probe: address 10\.64\.0\.(?!1\n)", machine.log())
        assert probe.has_saved_update()
        assert {frame[12:14] for frame in frames if frame[6:12] == FIRMWARE_MAC} == PPPOE_TYPES
        assert "open sesame" not in machine.log()

        machine.wait_until(lambda: "rcvd [LCP EchoRep" in console(), "an answer to an echo")
        heard = len(console())
        assert probe.run("stop pppoe") == "Success"
        machine.wait_until(lambda: "PADT" in console()[heard:], "the session's end")
