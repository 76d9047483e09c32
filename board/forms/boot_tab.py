"""The Boot tab: the order of boot options, and how POST looks."""

from forms import (
    Access, Checkbox, Form, Goto, Numeric, OneOf, Pinned, Subtitle, SuppressIf, Text, Verbatim,
)
from parts import for_administrator, switch
from variables import (
    BBS_DEVICES, BBS_GROUPS, BOOT_ENTRIES, BOOT_OPTIONS, BOOT_ORDER, DELETABLE_OPTIONS,
    DRIVER_OPTIONS, DRIVER_ORDER, KEY_STATES, LEGACY_ORDER, OPTION_TO_DELETE, SECURE_BOOT, SETUP,
    SETUP_STATE, TIMEOUT,
)


def _priority(prompt, order, help):
    """The driver repeats it for each place in the order, and supplies the choices."""
    return OneOf(prompt, order[0], ["Disabled"], width=2, default=None, access=Access.VIEW,
                 help=help)


def _option_roms(prompt, offset):
    return OneOf(prompt, SETUP[offset], {"Legacy Only": 5, "UEFI Only": 6, "Ignore": 4}, reset=True,
                 help="Which kind of option ROM is started for these devices.")


CONFIGURATION = Form(10089, "Boot Configuration", [for_administrator([
    OneOf(Pinned(36, "Boot Logo Display"), SETUP_STATE[80], {"Auto": 2, "Full Screen": 1, "Disabled": 0},
          help="Auto scales the logo to the display and hands it on to the operating system."),
    Numeric("POST Delay (seconds)", TIMEOUT[0], 0, 0xFFFF, width=2, default=10,
            help="How long POST waits for a key. 65535 waits without limit."),
    OneOf(Pinned(1795, "Setup Mode"), SETUP[450], ["Advanced Mode", "Brisk Mode"],
                 help="The page on which setup opens."),
    OneOf("Tab Animation", SETUP[452], ["Enabled", "Disabled"],
          help="Slides the page when the tab changes."),
    Checkbox("NumLock at Boot", SETUP[3], default=True,
             help="Switches the number pad on at power-on."),
])])

COMPATIBILITY = Form(10090, "Compatibility Support Module", [for_administrator([
    csm := OneOf(Pinned(1240, "Launch CSM"), SETUP[436], ["Auto", "Enabled", "Disabled"],
                        reset=True,
                 help="Needed by operating systems and cards that predate UEFI. Auto leaves it on unless Secure Boot is."),
    SuppressIf(csm != 1, [
        OneOf("Boot Device Control", SETUP[442], ["UEFI and Legacy", "Legacy Only", "UEFI Only"],
              reset=True,
              help="Which kinds of boot option are offered."),
        _option_roms("Network Devices", 443),
        _option_roms("Storage Devices", 444),
        _option_roms("Other PCI Express Devices", 446),
    ]),
])])


# The board shows what the host firmware holds and enforces, and can change neither.
def _key_state(prompt, offset):
    return OneOf(prompt, KEY_STATES[offset], ["None", "Custom", "Factory", "Factory and Custom", "Test Key"],
                 default=None, read_only=True, help="Which keys of this kind are installed.")


SECURE = Form(10091, "Secure Boot", [for_administrator([
    Text("These are the firmware's own. Setup shows them, and can neither switch Secure Boot on or off nor enrol or remove keys."),
    OneOf("Secure Boot", SECURE_BOOT[0], ["Disabled", "Enabled"], default=None, read_only=True,
          help="Starts only operating systems that carry a trusted signature."),
    _key_state("Platform Key", 5),
    _key_state("Key Exchange Keys", 4),
    _key_state("Authorized Signatures", 3),
    _key_state("Forbidden Signatures", 0),
])])

LEGACY_PRIORITIES = Form(10024, "Legacy Device Priorities", [
    BBS_DEVICES.for_each(_priority("Boot Option #%d", LEGACY_ORDER,
                                   "The order of the devices of this kind.")),
])

DELETABLE_FLAGS = [
    Numeric(None, DELETABLE_OPTIONS[number], 0, 1, default=None)
    for number in range(DELETABLE_OPTIONS.size)
]

# The driver deletes the option whose number is chosen, and does nothing for the first choice.
DELETE_OPTION = OneOf(
    "Delete Boot Option", OPTION_TO_DELETE[0], {
        "Select": 0xFFFF,
        **{
            Pinned(f"BootOption{number}", Verbatim(f"Boot{number:04X}")): number
            for number in range(len(DELETABLE_FLAGS))
        },
    }, suppress={number: flag == 0 for number, flag in enumerate(DELETABLE_FLAGS)}, width=2,
    name="DeleteBootOption", callback=True, access=Access.VIEW,
    help="Removes a boot option when the changes are saved.")

BOOT = Form(10015, "Boot", [
    for_administrator([
        fast := switch(Pinned(38, "Fast Boot"), SETUP[4],
                              help="Starts only the devices that the first boot option needs."),
        SuppressIf(fast == 0, [
            OneOf(Pinned(2463, "USB During Fast Boot"), SETUP[5], {"Full": 2, "Keyboard Only": 1, "Disabled": 0},
                  help="Which USB devices work before the operating system has started."),
        ]),
    ]),
    Goto(CONFIGURATION, help="The logo, the POST delay and the look of setup."),
    Goto(COMPATIBILITY, help="Support for legacy operating systems and cards."),
    Goto(SECURE, help="Signature checks of what is booted."),
    Subtitle("Boot Option Priorities"),
    BOOT_OPTIONS.for_each(_priority("Boot Option #%d", BOOT_ORDER,
                                    "The order in which boot options are tried.")),
    BBS_GROUPS.for_each(Goto(LEGACY_PRIORITIES, help="The order of the devices of this kind.")),
    DRIVER_OPTIONS.for_each(_priority("Driver Option #%d", DRIVER_ORDER,
                                      "The order in which drivers are loaded.")),
    DELETE_OPTION,
    Subtitle("Boot Override"),
    BOOT_ENTRIES.for_each(Goto(prompt="Boot Override",
                               help="Boots this device now, without changing the order.")),
])
