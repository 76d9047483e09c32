"""The Tuning tab: clocks, memory timings and voltages.

The driver shows live readings beside questions that it knows by their prompt's string id, and
picks the default Starlist by them; hence the pinned ids.
"""

from forms import (
    Checkbox, Display, Form, Goto, GrayOutIf, Numeric, OneOf, Pinned, Subtitle, SuppressIf, Verbatim,
)
from parts import auto_or, for_administrator, switch
from variables import OVERCLOCKING as OC


def _timing(string_id, name, offset, cycles):
    return OneOf(Pinned(string_id, Verbatim(name)), OC[offset], auto_or(cycles), reset=True,
                 help="In memory clock cycles. Lower is faster; Auto follows the modules.")


def _voltage(string_id, prompt, offset, millivolts):
    choices = {"Auto": 0, **{Verbatim(f"{value / 1000:.3f} V"): value for value in millivolts}}
    return OneOf(Pinned(string_id, prompt), OC[offset], choices, width=2, reset=True,
                 help="A higher voltage can steady higher clocks, and wears the hardware faster.")


def _offset_voltage(string_id, prompt, offset):
    return Numeric(Pinned(string_id, prompt), OC[offset], -200, 300, step=5, width=2, default=0,
                   display=Display.SIGNED, reset=True,
                   help="Millivolts added to the voltage that the processor asks for.")


TIMINGS = Form(10408, "DRAM Timing Control", [for_administrator([
    Subtitle("Primary Timings"),
    _timing(2038, "tCL", 40, range(10, 25)),
    _timing(2183, "tRCD (RD)", 41, range(10, 25)),
    _timing(2185, "tRCD (WR)", 42, range(10, 25)),
    _timing(2042, "tRP", 43, range(10, 25)),
    _timing(2044, "tRAS", 44, range(28, 50, 2)),
    Subtitle("Secondary Timings"),
    _timing(2236, "tRC", 45, range(44, 76, 4)),
    _timing(2238, "tRRD_S", 46, range(4, 9)),
    _timing(2240, "tRRD_L", 47, range(4, 13)),
    _timing(2242, "tFAW", 48, range(16, 44, 4)),
])])

TUNING = Form(10009, "Tuning", [
    for_administrator([
        tuner := OneOf(Pinned(2006, "Overclock Tuner"), OC[0], ["Auto", "Manual", "Memory Profile"],
                              reset=True,
                       help="Manual frees the base clock. Memory Profile applies the settings stored in the modules."),
        SuppressIf(tuner != 1, [
            Numeric("Base Clock (MHz)", OC[1], 96, 118, default=100, reset=True,
                    help="The reference for the processor, memory and PCI Express clocks."),
        ]),
        GrayOutIf(tuner == 2, [
            OneOf(Pinned(2052, "Memory Frequency"), OC[2], auto_or((2133, 2400, 2666, 2933, 3200, 3466, 3600), "DDR4-{}"),
                  width=2, reset=True, help="The transfer rate of the memory."),
        ]),
        Numeric("CPU Core Ratio", OC[4], 22, 63, default=36, reset=True,
                help="The processor runs at this multiple of the base clock."),
        switch("Performance Boost", OC[15], reset=True,
               help="Lets the processor hold its boost clock for longer."),
        Checkbox("Power Saving Mode", OC[20], reset=True,
                 help="Lowers clocks and voltages under light load."),
    ]),
    Goto(TIMINGS, help="The timings of the memory, beside those now in use on each channel."),
    Subtitle("Voltages"),
    for_administrator([
        _voltage(1862, "CPU Core Voltage", 64, range(1000, 1451, 50)),
        core_mode := OneOf(Pinned(1866, "CPU Voltage Mode"), OC[66], ["Auto", "Offset", "Fixed"],
                                  reset=True,
                           help="Offset follows the processor's own voltage; Fixed holds one value."),
        SuppressIf(core_mode.is_one_of(0, 2), [_offset_voltage(1865, "CPU Voltage Offset (mV)", 68)]),
        _voltage(1888, "SoC Voltage", 70, range(900, 1201, 50)),
        soc_mode := OneOf(Pinned(1869, "SoC Voltage Mode"), OC[72], ["Auto", "Offset", "Fixed"],
                                 reset=True,
                          help="Offset follows the processor's own voltage; Fixed holds one value."),
        SuppressIf(soc_mode.is_one_of(0, 2), [_offset_voltage(1872, "SoC Voltage Offset (mV)", 74)]),
        _voltage(1969, "DRAM Voltage", 76, range(1200, 1501, 50)),
    ]),
])
