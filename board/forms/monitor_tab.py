"""The Monitor tab. The driver calls back about each reading in turn, and the board rewrites the
text of its first choice."""

from forms import Form, OneOf, Subtitle
from parts import reading
from variables import SETUP


def _sensor(prompt, name, offset):
    return OneOf(prompt, SETUP[offset], [reading(name), "Ignore"], name=name, callback=True,
                 help="A live reading. Choose Ignore to stop watching it.")


MONITOR = Form(10013, "Monitor", [
    Subtitle("Temperatures"),
    _sensor("CPU Temperature", "CpuTemperature", 200),
    _sensor("Board Temperature", "BoardTemperature", 201),
    Subtitle("Fans"),
    _sensor("CPU Fan Speed", "CpuFanSpeed", 202),
    _sensor("Chassis Fan Speed", "ChassisFanSpeed", 203),
    Subtitle("Voltages"),
    _sensor("CPU Core Voltage", "CoreVoltage", 204),
    _sensor("3.3V Voltage", "Supply3V3", 205),
    _sensor("5V Voltage", "Supply5V", 206),
    _sensor("12V Voltage", "Supply12V", 207),
])
