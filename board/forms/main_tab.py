"""The Main tab: what the machine is, its language and clock, and who may use it."""

from forms import (
    Access, Clock, Date, Form, Goto, GrayOutIf, Numeric, OneOf, Password, String, Subtitle,
    SuppressIf, Text, Time, Verbatim,
)
from parts import SEPARATOR, for_administrator, reading
from variables import DRIVE_SECURITY, DRIVES, LANGUAGE, LANGUAGES, SETUP, SETUP_STATE


def _drive_flag(offset):
    return Numeric(None, DRIVE_SECURITY[offset], 0, 1, width=2, default=None)


ENABLED, LOCKED, FROZEN, USER_SET, MASTER_SET = DRIVE_FLAGS = [_drive_flag(offset) for offset in (4, 6, 8, 10, 12)]


def _yes_or_no(prompt, flag):
    return [SuppressIf(flag == 0, [Text(prompt, "Yes")]), SuppressIf(flag == 1, [Text(prompt, "No")])]


DRIVE = Form(10023, "Drive Security", [
    *_yes_or_no("Security Enabled", ENABLED),
    *_yes_or_no("Locked", LOCKED),
    *_yes_or_no("Frozen", FROZEN),
    *_yes_or_no("User Password Set", USER_SET),
    *_yes_or_no("Master Password Set", MASTER_SET),
    SEPARATOR,
    GrayOutIf((LOCKED == 1) | (FROZEN == 1), [
        Password("Set User Password", DRIVE_SECURITY[18], 0, 32,
                 help="Locks the drive at every power-on. Its data cannot be read without a password."),
        Password("Set Master Password", DRIVE_SECURITY[82], 0, 32,
                 help="A second password that unlocks the drive when the user password is lost."),
    ]),
])

SECURITY = Form(10022, "Security", [
    Text("Passwords have 3 to 20 characters. Upper and lower case count as the same."),
    Password("Administrator Password", SETUP_STATE[40], 3, 20, access=Access.VIEW,
             help="Asked for on entering setup. It gives access to every setting."),
    Password("User Password", SETUP_STATE[0], 3, 20,
             help="Asked for at power-on. Beside an administrator password it gives limited access to setup."),
    SEPARATOR,
    DRIVES.for_each(Goto(DRIVE, help="The passwords of this drive.")),
])

MAIN = Form(10004, "Main", [
    Subtitle("Firmware Information"),
    Text("Version", reading("FirmwareVersion")),
    Text("Build Date", reading("BuildDate")),
    Subtitle("System Information"),
    Text("Processor", reading("Processor")),
    Text("Total Memory", reading("TotalMemory")),
    SEPARATOR,
    LANGUAGES.for_each(OneOf("System Language", LANGUAGE[0], [Verbatim("English")], width=2,
                             default=None,
                             help="The language of setup. A choice takes effect at once.")),
    for_administrator([
        Date("System Date", Clock.REAL_TIME, help="The date of the real-time clock."),
        Time("System Time", Clock.REAL_TIME, help="The time of the real-time clock."),
        String("Asset Tag", SETUP[64], 0, 16, help="A name for this machine in your inventory."),
    ]),
    Goto(SECURITY, help="Setup, power-on and drive passwords."),
])
