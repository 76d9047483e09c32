"""The forms of the lighting controller's driver. Like those of an add-in card they are unknown to
setup at build time, and their values are behind Config Access."""

from forms import (
    Action, Checkbox, Date, Display, Form, FormSet, Goto, GrayOutIf, Lifetime, Numeric, OneOf,
    OrderedList, ResetButton, Store, String, Subtitle, Text, Time, Variable, Verbatim,
)
from parts import reading

GUID = "8F27D4A1-63BE-4C09-B7E5-1A94C60D38F7"

# Power limit 1500 mA, lights off at 23:00 until 2035-12-31, zones 1, 2, 3.
_PRESET = {2: 0xDC, 3: 0x05, 8: 23, 12: 0xF3, 13: 0x07, 14: 12, 15: 31, 16: 1, 17: 2, 18: 3}

SETTINGS = Variable("Lighting", GUID, 48, Lifetime.PRIVATE_SETTING, store=Store.BUFFER,
                    factory=True,
                    preset=_PRESET)
NAMED = Variable("LightingNamed", GUID, 0, store=Store.NAME_VALUE)

SCHEDULE = Form(2, "Schedule", [
    Time("Lights Off At", SETTINGS[8], help="The lights go out at this time every day."),
    Date("Schedule Ends", SETTINGS[12], help="The last day of the schedule."),
    OrderedList("Zone Order", SETTINGS[16], {"Rear Panel": 1, "Chipset": 2, "Strip Header": 3},
                help="The order in which a wave passes through the zones."),
    Numeric("Fade Time (seconds)", NAMED[Verbatim("FadeTime")], 0, 60, default=5,
            help="How slowly the lights go out."),
    ResetButton("Reset Schedule", help="Returns this page to its defaults."),
])

CONTROLS = [
    effect := OneOf("Effect", SETTINGS[0], ["Off", "Steady", "Breathing", "Wave"],
                    default=1, name="LightingEffect",
                    callback=True, help="How the lights of the board behave."),
    GrayOutIf(effect == 0, [
        brightness := Numeric("Brightness", SETTINGS[1], 1, 10, default=6,
                              help="From 1, the dimmest, to 10."),
        Numeric("Power Limit (mA)", SETTINGS[2], 100, 3000, step=50, width=2,
                default=brightness * 250,
                help="The most current that the strip header supplies."),
        Numeric("Colour (RRGGBB)", SETTINGS[4], 0, 0xFFFFFF, width=4,
                default=0xF2B700, display=Display.HEX,
                help="Red, green and blue, in hexadecimal."),
        Checkbox("Stay On in Sleep", SETTINGS[19],
                 help="Keeps the lights on while the machine sleeps."),
    ]),
    String("Scene Name", SETTINGS[20], 1, 14, default=Verbatim("Amber"),
           help="A name for these settings."),
    Goto(SCHEDULE, help="When the lights go out."),
    Action("Run Self-Test", name="LightingSelfTest",
           help="Tests the controller, and adds the result to this page."),
]

RESULT = [Subtitle("Self-Test Result"), Text("Tests Passed", reading("LightingTestCount"))]


def _formset(items):
    title = "Lighting Controller"
    return FormSet(GUID, title, "The lights of the board and of its strip header.",
    Form(1, title, items), [SETTINGS, NAMED])


LIGHTING = _formset(CONTROLS)
LIGHTING_TESTED = _formset(CONTROLS + RESULT)
