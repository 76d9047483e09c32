"""A small client of the QEMU Machine Protocol."""

import json
import socket


class QmpError(OSError):
    pass


class Qmp:
    def __init__(self, path, timeout):
        self._socket = socket.socket(socket.AF_UNIX)
        self._socket.settimeout(timeout)
        try:
            self._socket.connect(path)
        except OSError:
            self._socket.close()
            raise
        self._replies = self._socket.makefile("r")
        self._replies.readline()  # the greeting
        self.events = []
        self.execute("qmp_capabilities")

    def execute(self, command, **arguments):
        self._socket.sendall(json.dumps({"execute": command, "arguments": arguments}).encode())
        for line in self._replies:
            reply = json.loads(line)
            if "event" in reply:
                self.events.append(reply)
            elif "error" in reply:
                raise QmpError(f"{command}: {reply['error']['desc']}")
            elif "return" in reply:
                return reply["return"]
            # any other line answers no command
        raise QmpError(f"{command}: QEMU closed the connection")

    def close(self):
        self._replies.close()
        self._socket.close()
