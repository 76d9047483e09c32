#!/usr/bin/python3
"""An Ethernet segment that joins QEMU guests to a network namespace of their own.

The namespace has no other interface, so nothing can leave the machine. It needs no privileges
beyond user namespaces and /dev/net/tun.
"""

import contextlib
import fcntl
import os
import select
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

from build_step import BuildError

INTERFACE = "lan"

_TUNSETIFF = 0x400454CA
_TAP_WITHOUT_PREFIX = 0x1002
_FRAME_LENGTH = struct.Struct(">I")
_LARGEST_FRAME = 65536


class VirtualNetwork:
    """A hub: every frame goes to all other guests and to the namespace's interface."""

    def __init__(self, log):
        self.rate = None  # bytes a second from the namespace; unlimited when None
        self.on_frame = lambda frame: None  # sees all that guests send
        self._guests = []
        with contextlib.ExitStack() as stack:
            self._stack = stack
            self._log = stack.enter_context(open(log, "wb"))
            self._make_namespace()
            # A socket's path holds only about 100 characters, hence not the caller's folder.
            path = os.path.join(stack.enter_context(tempfile.TemporaryDirectory()), "hub")
            self._listener = stack.enter_context(socket.create_server(path, family=socket.AF_UNIX))
            self.netdev = f"stream,server=off,addr.type=unix,addr.path={path}"
            self._start_hub()
            self._stack = stack.pop_all()

    def close(self):
        self._stack.close()

    def run(self, command):
        """Runs a command line inside the namespace, to its end."""
        if self.start(command.split()).wait() != 0:
            raise BuildError(f"'{command}' failed; see {self._log.name}")

    def start(self, command, cwd=None):
        """Starts a program inside the namespace. It ends with the network, or with us."""
        enter = ["nsenter", f"--target={self._holder.pid}", "--user", "--net"]
        enter += ["--preserve-credentials", "setpriv", "--pdeathsig", "KILL"]
        environment = {**os.environ, "PATH": os.environ["PATH"] + ":/usr/sbin"}
        return self._spawn(enter + command, cwd=cwd, env=environment, stdin=subprocess.DEVNULL)

    def wait_for_port(self, process, port):
        """Waits until a program that was started here listens on a TCP port."""
        while process.poll() is None:
            with open(f"/proc/{self._holder.pid}/net/tcp") as table:
                if f":{port:04X} 00000000:0000 0A" in table.read():
                    return
            time.sleep(0.01)
        raise BuildError(f"nothing listens on port {port}; see {self._log.name}")

    def _spawn(self, command, **settings):
        process = subprocess.Popen(command, stdout=self._log, stderr=self._log, **settings)
        self._stack.callback(process.wait)
        self._stack.callback(process.kill)
        return process

    def _make_namespace(self):
        ours, theirs = socket.socketpair()
        self._stack.enter_context(ours)
        with theirs:
            command = ["unshare", "--user", "--map-root-user", "--net", sys.executable, __file__]
            self._holder = self._spawn(command, stdin=theirs)
        descriptors = socket.recv_fds(ours, 1, 1)[1]
        if not descriptors:
            raise BuildError(f"cannot make a network namespace; see {self._log.name}")
        self._tap = self._stack.enter_context(open(descriptors[0], "r+b", buffering=0))

    def _start_hub(self):
        stopping = threading.Event()
        hub = threading.Thread(target=self._run_hub, args=[stopping], daemon=True)
        hub.start()
        self._stack.callback(hub.join)
        self._stack.callback(stopping.set)

    def _run_hub(self, stopping):
        while not stopping.is_set():
            for source in select.select([self._listener, self._tap, *self._guests], [], [], 0.1)[0]:
                if source is self._listener:
                    self._guests.append(source.accept()[0])
                elif frame := self._receive(source):
                    self._forward(frame, source)
                else:
                    self._guests.remove(source)
                    source.close()
        for guest in self._guests:
            guest.close()

    def _receive(self, source):
        """None when a guest has gone."""
        if source is self._tap:
            frame = self._tap.read(_LARGEST_FRAME)
            time.sleep(len(frame) / self.rate if self.rate else 0)
            return frame
        try:
            (length,) = _FRAME_LENGTH.unpack(source.recv(_FRAME_LENGTH.size, socket.MSG_WAITALL))
            frame = source.recv(length, socket.MSG_WAITALL)
        except (OSError, struct.error):
            return None
        self.on_frame(frame)
        return frame

    def _forward(self, frame, source):
        # As on a wire, a frame is lost on whoever is not there to take it.
        for port in (self._tap, *self._guests):
            if port is not source:
                with contextlib.suppress(OSError):
                    if port is self._tap:
                        port.write(frame)
                    else:
                        port.sendall(_FRAME_LENGTH.pack(len(frame)) + frame)


def _hold_namespace():
    """Hands out the new namespace's interface, and stays until the other side closes."""
    with open("/dev/net/tun", "r+b", buffering=0) as tap, socket.socket(fileno=0) as owner:
        fcntl.ioctl(tap, _TUNSETIFF, struct.pack("16sH22x", INTERFACE.encode(), _TAP_WITHOUT_PREFIX))
        socket.send_fds(owner, [b"."], [tap.fileno()])
        owner.recv(1)


if __name__ == "__main__":
    _hold_namespace()
