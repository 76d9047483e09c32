"""The Monitor tab. The driver calls back about each reading in turn, and the board rewrites the
text of its first choice."""

from forms import Form, Goto, Numeric, OneOf, Subtitle, SuppressIf, Verbatim
from parts import for_administrator, reading, switch
from variables import FANS, SETUP


def _sensor(prompt, name, offset):
    return OneOf(prompt, SETUP[offset], [reading(name), "Ignore"], name=name, callback=True,
                 help="A live reading. Choose Ignore to stop watching it.")


_DISABLED, _AUTO, _DC, _PWM = range(4)
_MANUAL = 3


def _temperature(prompt, offset, default):
    return Numeric(prompt, FANS[offset], 0, 75, default=default,
                   help="The processor's temperature at this point of the curve.")


def _duty(prompt, offset, default, lowest=20):
    return Numeric(prompt, FANS[offset], lowest, 100, default=default,
                   help="The fan's power at this point of the curve.")


def _lower_points(base, lowest, lower, middle):
    """The two points that each kind of control has for itself."""
    return [
        _temperature("Middle Temperature (°C)", base + 7, 50),
        _duty("Middle Duty Cycle (%)", base + 9, middle, lowest),
        _temperature("Lower Temperature (°C)", base + 11, 30),
        _duty("Min. Duty Cycle (%)", base + 13, lower, lowest),
    ]


def _fan(title, base, *, can_stop=False):
    control = OneOf("VixFan Control", FANS[base], ["Disabled", "Auto", "DC Mode", "PWM Mode"],
                    default=_AUTO, help="How the fan is driven. Disabled runs it at full speed.")
    profile = OneOf("Fan Profile", FANS[base + 1], ["Standard", "Silent", "Turbo", "Manual"],
                    help="The curve that the fan follows as the processor warms up.")
    limits = {"Ignore": 0, **{Verbatim(f"{(step + 1) * 100} RPM"): step for step in range(1, 6)}}
    stop = switch("Allow Fan Stop", FANS[base + 15],
                  help="Lets the fan stand still below the lower temperature.")
    return [
        Subtitle(title),
        control,
        OneOf("Fan Speed Lower Limit", FANS[base + 4], limits, default=1,
              help="A slower fan is shown in red."),
        SuppressIf(control == _DISABLED, [
            profile,
            SuppressIf(profile != _MANUAL, [
                _temperature("Upper Temperature (°C)", base + 5, 70),
                _duty("Max. Duty Cycle (%)", base + 6, 100),
                SuppressIf(control == _DC, _lower_points(base, 20, 25, 50)),
                SuppressIf(control != _DC,
                           _lower_points(base + 1, 60, 60, 75) + ([stop] if can_stop else [])),
            ]),
        ]),
    ]


FAN_CONFIGURATION = Form(10440, "VixFan Configuration", [
    for_administrator(_fan("CPU Fan", 0) + _fan("Chassis Fan", 18, can_stop=True)),
])

MONITOR = Form(10013, "Monitor", [
    Subtitle("Temperatures"),
    _sensor("CPU Temperature", "CpuTemperature", 200),
    _sensor("Board Temperature", "BoardTemperature", 201),
    Subtitle("Fans"),
    _sensor("CPU Fan Speed", "CpuFanSpeed", 202),
    _sensor("Chassis Fan Speed", "ChassisFanSpeed", 203),
    Goto(FAN_CONFIGURATION, help="How each fan follows the temperature."),
    Subtitle("Voltages"),
    _sensor("CPU Core Voltage", "CoreVoltage", 204),
    _sensor("3.3V Voltage", "Supply3V3", 205),
    _sensor("5V Voltage", "Supply5V", 206),
    _sensor("12V Voltage", "Supply12V", 207),
])
