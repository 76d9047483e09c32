"""How long setup takes from an input to the end of the drawing that it causes.

The first frame is measured over the host firmware's time before the board, and the others over one
full-screen blend. The board's frame clock takes the times inside the machine.
"""

import re
import statistics
import tempfile
from pathlib import Path

from machine import Machine
from setup_screen import SetupUser

SAMPLES = 9
SCREEN_PIXELS = 1024 * 768
FRAME = r"frame clock: (\d+) pixels until tsc (\d+), after input (\d+) at tsc (\d+)\n"


def frames(machine):
    return [tuple(map(int, frame)) for frame in re.findall(FRAME, machine.log())]


def time_input(machine, action, least_pixels=1):
    last_input = frames(machine)[-1][2]

    def answer():
        return next((end - start for pixels, end, number, start in frames(machine)
                     if number > last_input and pixels >= least_pixels), None)

    action()
    return machine.wait_until(answer, "a frame")


def first_frame(machine):
    """From the moment that Del, the first input, was read."""
    pressed = next(start for _, _, number, start in frames(machine) if number == 1)
    return max(end for pixels, end, _, _ in frames(machine) if pixels >= SCREEN_PIXELS) - pressed


def full_repaint(user, _sample):
    user.open_popup("f1")
    return time_input(user.machine, user.close_popup, SCREEN_PIXELS)


def focus_move(user, _sample):
    ticks = time_input(user.machine, user.down)
    user.press("up")
    return ticks


def pointer_move(user, sample):
    return time_input(user.machine, lambda: user.machine.move(200 + 20 * sample, 700))


with tempfile.TemporaryDirectory() as state:
    machine = Machine(Path(state))
    try:
        # The first boot also fills the empty variable store.
        user = SetupUser(machine).power_on()
        machine.stop()
        user.power_on("frame-clock")
        host = int(re.search(r"board: entered at tsc (\d+)", machine.log())[1])
        blend = int(re.search(r"a blend takes (\d+)", machine.log())[1])
        machine.wait_for_still_screen((0, 122, 400, 640))
        print("first_frame", first_frame(machine) / host)
        user.step_to_tab("Tuning")
        for measure in (full_repaint, focus_move, pointer_move):
            ticks = statistics.median(measure(user, sample) for sample in range(SAMPLES))
            print(measure.__name__, ticks / blend)
    finally:
        machine.stop()
