"""The board's setup variables, and the special records that hang on them."""

from forms import Lifetime, Special, SpecialRecord, Store, Variable

GLOBAL_GUID = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
SETUP_FORMSET_GUID = "7B59104A-C00D-4158-87FF-F04D6396A915"
LEGACY_GUID = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"
BOARD_GUID = "C47E2B90-5A13-4D86-B2F1-6E08D93A7C15"

THIS_BOOT, READ_ONLY, CACHE_ONLY = Lifetime.THIS_BOOT, Lifetime.READ_ONLY, Lifetime.CACHE_ONLY

# Bytes that the driver knows are named in platform/protocols/setup_variables.h.
SETUP = Variable("Setup", SETUP_GUID, 454, factory=True, preset={437: 1, 451: 1})
LANGUAGE = Variable("PlatformLang", GLOBAL_GUID, 6)
TIMEOUT = Variable("Timeout", GLOBAL_GUID, 2)
SETUP_STATE = Variable("UVOWKESetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34", 81, factory=True)
DRIVE_SECURITY = Variable("IDESecDev", "3DD0DE67-02D7-4129-914A-9F377CC34B0D", 146, THIS_BOOT)
BOOT_ORDER = Variable("BootOrder", GLOBAL_GUID, 2)
DRIVER_ORDER = Variable("DriverOrder", GLOBAL_GUID, 2)
LEGACY_ORDER = Variable("LegacyDevOrder", LEGACY_GUID, 8)
SYSTEM_ACCESS = Variable("SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC", 1, READ_ONLY)
OVERCLOCKING = Variable("OcSettings", "2B6F5D83-97C1-4E0A-8C34-F1A7605E92DB", 128, factory=True)
# Both are laid out in platform/protocols/vixfan.h.
FANS = Variable("VixFan", SETUP_GUID, 40, factory=True)
FAN_CURVES = Variable("VixFanConfig", SETUP_GUID, 56, factory=True, preset=dict(enumerate([
    # Five temperatures and four duties each.
    30, 55, 72, 80, 90, 64, 140, 255, 255,  # processor fan, pulse width
    35, 70, 76, 82, 90, 153, 255, 255, 255,  # processor fan, voltage
    30, 55, 75, 82, 90, 64, 128, 255, 255,  # chassis fan, pulse width
    35, 70, 76, 82, 90, 153, 255, 255, 255,  # chassis fan, voltage
    10, 15, 12, 12, 12, 10, 15, 15, 15, 15,  # Turbo starts so much earlier
    12, 10, 8, 6, 5, 12, 8, 8, 8, 5,  # Silent so much later
])))
NETWORK_STACK = Variable("NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2", 8, factory=True)
# Both are laid out in platform/protocols/secure_boot_keys.h. The board's code writes them from the
# host's own variables at each boot, so they have no factory value for the defaults to bring back.
SECURE_BOOT = Variable("SecureBootSetup", SETUP_FORMSET_GUID, 8, Lifetime.PRIVATE_SETTING)
# One state for each of dbx, dbt, dbr, db, KEK and PK. The driver updates it through the browser,
# which takes only block varstores; its fixed index makes it a UEFI variable all the same.
KEY_STATES = Variable("SecureVarPresent", SETUP_FORMSET_GUID, 6, READ_ONLY, store=Store.BUFFER)
OPTION_TO_DELETE = Variable("DeleteBootOption", BOARD_GUID, 2, CACHE_ONLY)
# A flag for each boot option number, kept by board/boot/option_deletion.cpp. A block, as above.
DELETABLE_OPTIONS = Variable("DeletableBootOptions", BOARD_GUID, 16, THIS_BOOT, store=Store.BUFFER)


def _special(name, guid, lifetime, kind=Special.NONE, size=2, **options):
    return SpecialRecord(Variable(name, guid, size, lifetime), kind, **options)


BOOT_OPTIONS = _special("BootManager", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2", THIS_BOOT,
                        Special.BOOT_ENTRY)
BOOT_ENTRIES = _special("BootNowCount", "052E6EB0-F240-42C5-8309-45874545C6B4", THIS_BOOT,
                        Special.BOOT_ENTRY, command=True)
DRIVER_OPTIONS = _special("DriverManager", "C0B4FB05-15E5-4588-9FE9-B3D39C067715", THIS_BOOT,
                          Special.DRIVER_OPTION)
BBS_GROUPS = _special("LegacyDev", LEGACY_GUID, READ_ONLY, Special.BBS_GROUP, command=True)
BBS_DEVICES = _special("LegacyGroupDevices", LEGACY_GUID, CACHE_ONLY, Special.BBS_GROUP,
                       command=True)
LANGUAGES = _special("PlatformLangCodes", GLOBAL_GUID, READ_ONLY, Special.LANGUAGE)
OTHER_DRIVERS = _special("DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846", READ_ONLY,
                         Special.OTHER_DRIVERS_PAGES, size=8)
HEALTH_DRIVERS = _special("DriverHealthCount", "7A41C9E2-D350-48B7-9F6C-0E52B8A1D734", READ_ONLY,
                          Special.DRIVER_HEALTH, command=True)
HEALTH_CONTROLLERS = _special("DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25", READ_ONLY,
                              Special.CONTROLLER_HEALTH, size=8, command=True)
SETUP_ACTIONS = _special("SetupActions", "91F3A6D8-2C47-4B1E-85D0-7BE4C3092F6A", CACHE_ONLY,
                         Special.SETUP_ACTION, command=True)
BOARD_TOOLS = _special("BoardTools", "4D82E7B5-6F09-43AC-A1B8-35C9D07E61F2", CACHE_ONLY,
                       Special.NOTIFY_DRIVER, command=True)
SHELL = _special("Shell", "E6058C3F-B1A4-4972-8E5D-C2F7A9140B68", CACHE_ONLY,
                 paths=["\\Shell.efi", "\\Shellx64.efi"])
DRIVES = SpecialRecord(DRIVE_SECURITY, Special.DRIVE_SECURITY, command=True)

SPECIAL_RECORDS = [
    BOOT_OPTIONS, BOOT_ENTRIES, DRIVER_OPTIONS, BBS_GROUPS, BBS_DEVICES, LANGUAGES, OTHER_DRIVERS,
    HEALTH_DRIVERS, HEALTH_CONTROLLERS, SETUP_ACTIONS, BOARD_TOOLS, SHELL, DRIVES,
]

# The driver knows these by their index.
_FIXED = {
    0: SETUP,
    1: LANGUAGE,
    2: TIMEOUT,
    3: Variable("UserDefaults", BOARD_GUID, 0, Lifetime.PRIVATE_SETTING),
    5: SETUP_STATE,
    6: DRIVE_SECURITY,
    7: BOOT_ORDER,
    8: LEGACY_ORDER,
    9: OPTION_TO_DELETE,
    11: BOOT_OPTIONS.variable,
    12: BOOT_ENTRIES.variable,
    13: BBS_GROUPS.variable,
    14: Variable("LegacyGroup", LEGACY_GUID, 2, READ_ONLY),
    15: BBS_DEVICES.variable,
    18: OTHER_DRIVERS.variable,
    19: HEALTH_DRIVERS.variable,
    20: HEALTH_CONTROLLERS.variable,
    22: DRIVER_OPTIONS.variable,
    23: DRIVER_ORDER,
    25: Variable("DeleteDriverOption", BOARD_GUID, 2, CACHE_ONLY),
    26: LANGUAGES.variable,
    27: SYSTEM_ACCESS,
    28: SETUP_ACTIONS.variable,
    29: BOARD_TOOLS.variable,
    30: SHELL.variable,
    47: KEY_STATES,
    48: DELETABLE_OPTIONS,
}

# The driver gives a meaning to indices up to 54, so no other driver's variable may land there.
_FIXED_COUNT = 55

VARIABLES = [
    *(_FIXED.get(index) or Variable(f"Reserved{index}", BOARD_GUID, 0, CACHE_ONLY)
      for index in range(_FIXED_COUNT)),
    # A save sets it to 1 when a reset is due; the driver finds it by its varstore id.
    Variable("ResetPending", BOARD_GUID, 2, THIS_BOOT, varstore_id=0xF017),
    OVERCLOCKING,
    FANS,
    FAN_CURVES,
    NETWORK_STACK,
    SECURE_BOOT,
]
