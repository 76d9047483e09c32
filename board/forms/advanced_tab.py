"""The Advanced tab: the board's devices, and the pages of other drivers."""

from forms import (
    Checkbox, Clock, Date, DisableIf, Display, Form, Goto, GrayOutIf, InconsistentIf, NoSubmitIf,
    Numeric, OneOf, Pinned, Subtitle, SuppressIf, Time, Verbatim,
)
from parts import for_administrator, switch
from variables import HEALTH_CONTROLLERS, HEALTH_DRIVERS, NETWORK_STACK, OTHER_DRIVERS, SETUP

PROCESSOR = Form(10037, "CPU Configuration", [for_administrator([
    switch(Pinned(195, "Virtualization"), SETUP[100], reset=True,
                  help="Lets the operating system run virtual machines."),
    OneOf("Simultaneous Multithreading", SETUP[101], ["Auto", "Disabled"], reset=True,
          help="Runs two threads on each core."),
    Checkbox("Idle Power States", SETUP[102], default=True, manufacturing=False,
             help="Lets idle cores sleep."),
    throttle := Numeric("Throttle Temperature (°C)", SETUP[103], 60, 105, default=90,
                        help="The processor slows down above this temperature."),
    Numeric("Shutdown Temperature (°C)", SETUP[104], 70, 115, default=105,
            help="The machine switches off above this temperature.",
            checks=[NoSubmitIf(lambda shutdown: throttle > shutdown,
                               "The shutdown temperature must not be below the throttle temperature.")]),
])])

STORAGE = Form(10040, "SATA Configuration", [for_administrator([
    controller := switch("SATA Controller", SETUP[249], on=True, reset=True,
                         help="The controller of the four SATA ports."),
    SuppressIf(controller == 0, [
        OneOf("SATA Mode", SETUP[250], [Verbatim("AHCI"), Verbatim("RAID")], reset=True,
              help="An installed operating system may not start after this is changed."),
        Checkbox("Hot Plug", SETUP[251], help="Lets drives be connected while the machine runs."),
    ]),
])])

DEVICES = Form(10045, "Onboard Devices", [for_administrator([
    Checkbox("Audio Controller", SETUP[120], default=True, reset=True,
             help="The sound outputs and inputs of the board."),
    Checkbox("Network Controller", SETUP[121], default=True, reset=True,
             help="The wired network port of the board."),
    serial := Checkbox("Serial Port", SETUP[122], default=True, reset=True,
                       help="The serial header of the board."),
    GrayOutIf(serial == 0, [
        Numeric("Serial Port Address", SETUP[124], 0x2E8, 0x3F8, step=8, width=2,
                default=0x3F8, display=Display.HEX,
                reset=True, help="The first I/O port, in hexadecimal.",
                checks=[InconsistentIf(lambda address: address.is_one_of(0x3C0, 0x3C8, 0x3D0, 0x3D8),
                                       "This address belongs to the graphics adapter.")]),
    ]),
])])

POWER = Form(10046, "Power Management", [for_administrator([
    OneOf("After Power Loss", SETUP[130], ["Stay Off", "Power On", "Last State"],
          help="What the machine does when the mains power comes back."),
    alarm := switch("Power On by Alarm", SETUP[131], help="Switches the machine on at a set time."),
    SuppressIf(alarm == 0, [
        Date("Alarm Date", Clock.WAKE_UP, help="The day on which the machine switches on."),
        Time("Alarm Time", Clock.WAKE_UP, help="The time at which the machine switches on."),
    ]),
])])

NETWORK = Form(10047, "Network Stack", [for_administrator([
    stack := switch("UEFI Network Stack", NETWORK_STACK[0], reset=True,
                    help="Needed to boot from a network and to update the firmware from the internet."),
    DisableIf(stack == 0, [
        Checkbox("IPv4 Network Boot", NETWORK_STACK[1],
                 help="Offers a boot option for each network port."),
    ]),
])])

CONTROLLER_HEALTH = Form(10038, "Controller Health", [
    HEALTH_CONTROLLERS.for_each(Goto(prompt="Controller Health",
                                     help="Repairs, configures or reconnects this controller.")),
])

DRIVER_HEALTH = Form(10025, "Driver Health", [
    HEALTH_DRIVERS.for_each(Goto(CONTROLLER_HEALTH,
                                 help="The controllers that this driver manages.")),
])

ADVANCED = Form(10010, "Advanced", [
    for_administrator([
        switch(Pinned(527, "Trusted Platform Module"), SETUP[40], reset=True,
               help="The security processor, which holds disk encryption keys."),
        switch(Pinned(3025, "Above 4G Decoding"), SETUP[41], on=True, reset=True,
               help="Lets devices place their memory above 4 GB, as large graphics cards need."),
    ]),
    Goto(PROCESSOR, help="Processor features and temperature limits."),
    Goto(STORAGE, help="The SATA controller and its ports."),
    Goto(DEVICES, help="Sound, network and serial port."),
    Goto(POWER, help="When the machine switches itself on."),
    Goto(NETWORK, help="The firmware's own use of the network."),
    SuppressIf(~(HEALTH_DRIVERS.counter > 0), [Goto(DRIVER_HEALTH,
               help="Drivers that report on their devices.")]),
    Subtitle("Other Drivers"),
    OTHER_DRIVERS.for_each(Goto(prompt="Other Drivers")),
])
