"""Finds the way round the graphical setup by the colours on a screen of 1024 x 768."""

TABS = ("Starlist", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit")
# The rows of the open form, which stand still unless they show the time or a reading.
FORM = (0, 122, 824, 640)
# The prompts of the open form, and how bright a pixel of their text is at least (R + G + B).
FORM_TEXT = (40, 130, 420, 640)
_LIT = 300
_LINE_GAP = 4

_PANEL = (0x1B, 0x1F, 0x24)
_CANVAS = (0x12, 0x15, 0x18)
_AMBER = (0xF2, 0xB7, 0x00)
_BAND = (0x2B, 0x2C, 0x2D)
_ROW_FOCUS = (0x27, 0x2E, 0x36)


def shows_advanced_mode(screen):
    return screen.width == 1024 and (screen.getpixel((2, 2)), screen.getpixel((2, 300))) == (
        _PANEL, _CANVAS)


def shows_popup(screen):
    return screen.getpixel((2, 300)) == _BAND


def tab_position(name):
    return 80 + 123 * TABS.index(name), 104


def selected_tab(screen):
    underline = {name: screen.getpixel((tab_position(name)[0] - 50, 117)) for name in TABS}
    return next((name for name in TABS if underline[name] == _AMBER), None)


def focused_row(screen):
    """The middle of the highlighted row's first line, or None."""
    top = next((y for y in range(FORM[1], FORM[3]) if screen.getpixel((22, y)) == _ROW_FOCUS), None)
    return top and top + 16


def form_lines(user):
    """How many lines of text the open form shows, once it stands still."""
    screen = user.machine.wait_for_still_screen(FORM_TEXT)
    left, top, right, bottom = FORM_TEXT
    pixels = screen.load()
    lit = [
        y for y in range(top, bottom) if any(sum(pixels[x, y]) > _LIT for x in range(left, right, 2))
    ]
    # A descender may stand a pixel apart from its line.
    return sum(1 for above, y in zip([-_LINE_GAP] + lit, lit) if y - above > _LINE_GAP)


class SetupUser:
    """Each step waits until its effect is on the screen."""

    def __init__(self, machine):
        self.machine = machine

    def power_on(self, options=None):
        self.machine.variables.set("Timeout", (600).to_bytes(2, "little"))
        self.machine.start(options)
        return self.enter_setup()

    def enter_setup(self):
        self.machine.wait_for_post()
        self.machine.enter_setup()
        self.wait_for_form()
        return self

    def wait_for_form(self):
        self.machine.wait_for_screen(shows_advanced_mode, "Advanced Mode")

    def wait_for_popup(self):
        self.machine.wait_for_screen(shows_popup, "a popup")

    def _wait_for_tab(self, name):
        self.machine.wait_for_screen(lambda screen: selected_tab(screen) == name, f"tab {name}")
        # The page slides in from the right, so the left edge of its rows settles last.
        self.machine.wait_for_still_screen((0, FORM[1], 400, FORM[3]))

    def click_tab(self, name):
        self.machine.click(*tab_position(name))
        self._wait_for_tab(name)

    def step_to_tab(self, name):
        while (index := TABS.index(selected_tab(self.machine.screenshot()))) != TABS.index(name):
            step = 1 if index < TABS.index(name) else -1
            self.machine.press("right" if step > 0 else "left")
            self._wait_for_tab(TABS[index + step])

    def act(self, action, box=FORM):
        """Does something that changes the box, and waits for that."""
        before = self.machine.screenshot()
        action()
        self.machine.wait_for_change(before, box)

    def press(self, *keys, box=FORM):
        for key in keys:
            self.act(lambda: self.machine.press(key), box)

    def click(self, x, y, box=FORM):
        self.act(lambda: self.machine.click(x, y), box)

    def down(self, rows=1):
        for _ in range(rows):
            row = focused_row(self.machine.screenshot())
            self.machine.press("down")
            self.machine.wait_for_screen(lambda now: focused_row(now) not in (row, None), "next row")

    def open_popup(self, key):
        self.machine.press(key)
        self.wait_for_popup()

    def close_popup(self, key="esc"):
        self.machine.press(key)
        self.wait_for_form()

    def confirm_exit_item(self, rows_above_last):
        """Confirms an item of the Exit tab, which has the EFI shell last."""
        self.click_tab("Exit")
        self.press("end", *["up"] * rows_above_last)
        self.machine.press("ret")
        self.wait_for_popup()
        self.close_popup("ret")
