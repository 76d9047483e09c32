"""A small internet for the firmware's update, made of stock servers on a VirtualNetwork.

dnsmasq answers DHCP and DNS, and OpenSSL's server speaks HTTPS. Both the DNS server and the update
hosts lie beyond the guests' subnet, behind its gateway. The keys are made anew each time.
"""

import io
import re
import signal
import subprocess
import zipfile
from http import HTTPStatus
from pathlib import Path

from virtual_network import INTERFACE, VirtualNetwork

GATEWAY = "192.168.77.1"
SUBNET_MASK = "255.255.255.0"
FREE_ADDRESS = "192.168.77.50"  # outside the range that DHCP hands out
SERVER_ADDRESS = "192.0.2.80"

_DHCP_RANGE = "192.168.77.100,192.168.77.199"
_BOARD = "D450U-TALMOR"
INDEX_PATHS = [f"/pub/ZELT/mb/idx/{folder}/{_BOARD}.idx" for folder in ("AM4/private", "Z2")]


def make_archive(name, contents):
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as writer:
        writer.writestr(name, contents)
    return archive.getvalue()


def archive_path(version):
    return f"/pub/ZELT/mb/AM4/{_BOARD}-ZELT-{version}.zip"


def make_index(versions):
    lines = []
    for version in versions:
        path = archive_path(version).replace("/", "\\")
        lines += [f"<version> {version}", "<release-date> 24/12/2019", f"<path> {path}"]
    return "".join(f"{line}\r\n" for line in lines).encode()


class UpdateServer:
    """Serves the hosts and the DNS address that the firmware in `build` was built for."""

    def __init__(self, folder, build):
        cache = (build / "CMakeCache.txt").read_text()
        settings = dict(re.findall(r"^ZELT_(\w+):STRING=(.*)$", cache, re.MULTILINE))
        self.hosts = [settings["FIRST_UPDATE_HOST"], settings["SECOND_UPDATE_HOST"]]
        self.dns_address = settings["PUBLIC_DNS"]
        self._folder = Path(folder).resolve()
        self._files = self._folder / "files"
        self._files.mkdir(parents=True, exist_ok=True)
        self._https = None
        self.network = VirtualNetwork(self._folder / "servers.log")

    def __enter__(self):
        try:
            self._configure_addresses()
            self._start_dnsmasq()
            self._make_certificate("authority", "Zelt test authority")
            self.use_certificate()
            # The firmware only connects to this port, and never speaks.
            self._start_openssl(80, "-nocert")
        except BaseException:
            self.network.close()
            raise
        return self

    def __exit__(self, *_):
        self.network.close()

    def attach(self, config):
        """Plugs in the machine of a QemuConfig, and has its board trust our authority."""
        config.network = self.network.netdev
        config.files["update-authority"] = self._folder / "authority.pem"

    def offer(self, capsule, versions=None):
        """Publishes a capsule file named "...-<version>.CAP", and an index that lists it or else
        `versions`. Returns the archive's path and contents."""
        version = capsule.stem.rpartition("-")[2]
        for path in INDEX_PATHS:
            self.publish(path, make_index([version] if versions is None else versions))
        archive = make_archive(capsule.name, capsule.read_bytes())
        self.publish(archive_path(version), archive)
        return archive_path(version), archive

    def publish(self, path, body=b"", status=HTTPStatus.OK, cut_after=None):
        """Sets the answer for a path. The connection ends after `cut_after` bytes of the body."""
        status = HTTPStatus(status)
        head = f"HTTP/1.1 {status.value} {status.phrase}\r\nContent-Length: {len(body)}\r\n\r\n"
        file = self._files / path.lstrip("/")
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(head.encode() + body[:cut_after])

    def use_certificate(self, names=None, trusted=True):
        """Restarts the HTTPS server, by default with a certificate that is in order."""
        names = names or self.hosts
        options = ["-addext", "subjectAltName=" + ",".join(f"DNS:{name}" for name in names)]
        options += ["-addext", "basicConstraints=CA:FALSE"]
        issuer = "authority" if trusted else "impostor"
        if not trusted:
            self._make_certificate(issuer, "Zelt test authority")
        options += ["-CA", f"{issuer}.pem", "-CAkey", f"{issuer}.key"]
        self._make_certificate("server", names[0], *options)
        if self._https:
            self._https.kill()
            self._https.wait()
        self._https = self._start_openssl(443, "-cert", "../server.pem", "-key", "../server.key")

    def fall_silent(self):
        """Until the next use_certificate(), connections are accepted and get no answer."""
        self._https.send_signal(signal.SIGSTOP)

    def _configure_addresses(self):
        self.network.run(f"ip address add {GATEWAY}/{SUBNET_MASK} dev {INTERFACE}")
        for address in {self.dns_address, SERVER_ADDRESS}:
            self.network.run(f"ip address add {address}/32 dev lo")
        for interface in ("lo", INTERFACE):
            self.network.run(f"ip link set {interface} up")

    def _start_dnsmasq(self):
        command = ["dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts"]
        command += [f"--dhcp-range={_DHCP_RANGE}", "--no-ping", "--leasefile-ro", "--log-queries"]
        command += [f"--host-record={host},{SERVER_ADDRESS}" for host in self.hosts]
        self.network.wait_for_port(self.network.start(command), 53)

    def _start_openssl(self, port, *options):
        """With -HTTP it sends each file as a whole response."""
        command = ["openssl", "s_server", "-HTTP", "-accept", f"{SERVER_ADDRESS}:{port}", *options]
        process = self.network.start(command, cwd=self._files)
        self.network.wait_for_port(process, port)
        return process

    def _make_certificate(self, file, name, *options):
        command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-noenc", "-days", "30"]
        command += ["-subj", f"/CN={name}", "-keyout", f"{file}.key", "-out", f"{file}.pem"]
        subprocess.run([*command, *options], cwd=self._folder, check=True, capture_output=True)
