"""What can stand on a form. Each item emits its opcodes and the driver's record of it."""

import enum
import itertools
from dataclasses import dataclass, field
from typing import Optional

from build_step import BuildError
from forms import ifr
from forms.expressions import Expression, QuestionValue
from forms.ifr import Op, ValueType
from forms.variables import Variable


class Access(enum.IntEnum):
    """What the user password may do with an item. A restricted item ignores its conditions."""

    FULL = 0
    VIEW = 2
    NONE = 3


class Display(enum.IntEnum):
    SIGNED = 0x00
    UNSIGNED = 0x10
    HEX = 0x20


class Clock(enum.IntEnum):
    REAL_TIME = 0x10
    WAKE_UP = 0x20


class ControlFlag(enum.IntFlag):
    USABLE = 0x01
    RESET_REQUIRED = 0x08
    READ_ONLY = 0x10
    INTERACTIVE = 0x20
    DEFAULT_EXPRESSION = 0x40


@dataclass
class Control:
    """The driver's record of one item. Offsets count from the start of the forms package."""

    type: int
    offset: int = 0
    condition: int = 0
    prompt: int = 0
    help: int = 0
    question_id: int = 0
    variable: Optional[Variable] = None
    target_form: Optional[int] = None
    flags: int = ControlFlag.USABLE
    defaults: dict = field(default_factory=dict)  # {default id: bytes}
    position: int = 0


class _Condition:

    def __init__(self, condition, items):
        self.condition, self.items = condition, items

    def emit(self, out):
        with out.condition(ifr.opcode(self.op, scope=True) + self.condition.code):
            for item in self.items:
                item.emit(out)


class SuppressIf(_Condition):
    op = Op.SUPPRESS_IF


class GrayOutIf(_Condition):
    op = Op.GRAY_OUT_IF


class DisableIf(_Condition):
    op = Op.DISABLE_IF


class _Check:
    """`fault` is a function of the question that carries the check."""

    def __init__(self, fault, message):
        self.fault, self.message = fault, message

    def encode(self, out, question):
        return ifr.scoped(self.op, ifr.words(out.text(self.message)), self.fault(question).code)


class InconsistentIf(_Check):
    op, control_type = Op.INCONSISTENT_IF, 9


class NoSubmitIf(_Check):
    op, control_type = Op.NO_SUBMIT_IF, 22


class Subtitle:

    def __init__(self, prompt):
        self.prompt = prompt

    def emit(self, out):
        prompt = out.text(self.prompt)
        out.add(Control(8, prompt=prompt), ifr.opcode(Op.SUBTITLE, ifr.words(prompt, 0) + b"\0"))


class Text:

    def __init__(self, prompt, value=None, *, help=None):
        self.texts = prompt, help, value

    def emit(self, out):
        prompt, help, value = map(out.text, self.texts)
        code = ifr.opcode(Op.TEXT, ifr.words(prompt, help, value))
        out.add(Control(3, prompt=prompt, help=help), code)


class ResetButton:
    """Returns its page to the standard defaults."""

    def __init__(self, prompt, *, help=None):
        self.texts = prompt, help

    def emit(self, out):
        prompt, help = map(out.text, self.texts)
        code = ifr.opcode(Op.RESET_BUTTON, ifr.words(prompt, help, ifr.STANDARD_DEFAULT))
        out.add(Control(28, prompt=prompt, help=help), code)


_question_ids = itertools.count(1)
_NO_STORAGE = 0xFFFF
_TICKS_PER_REFRESH_INTERVAL = 5


class Question(QuestionValue):
    """`name` exports the question's id to the board's code; `callback` has that code called about
    it. `refresh` is in seconds, and `manufacturing` is the same as `default` unless given."""

    width = 0
    target_form = None

    def __init__(self, prompt, storage=None, *, help=None, default=None, manufacturing=None,
                 name=None, callback=False, reset=False, read_only=False, refresh=0,
                 access=Access.FULL, checks=()):
        super().__init__(next(_question_ids))
        self.prompt, self.help, self.storage, self.name = prompt, help, storage, name
        self.callback, self.reset, self.read_only = callback, reset, read_only
        self.refresh, self.access, self.checks = refresh, access, checks
        self.defaults = {} if default is None else {ifr.STANDARD_DEFAULT: default}
        if default is not None and not isinstance(default, Expression):
            self.defaults[
                ifr.MANUFACTURING_DEFAULT] = default if manufacturing is None else manufacturing

    def fields(self):
        """What follows the common header in the opcode."""
        return b""

    def options(self, out):
        return b""

    def stored_form(self, value):
        return ifr.number(int(value), self.width)

    def typed_form(self, out, value):
        return bytes([ifr.NUMBER_TYPES[self.width]]) + self.stored_form(value)

    def stored_defaults(self):
        return {
            default_id: self.stored_form(value)
            for default_id, value in self.defaults.items() if not isinstance(value, Expression)
        }

    def _header(self, out):
        varstore, place = 0, _NO_STORAGE
        if self.storage:
            varstore, place = self.storage.variable.id, self.storage.place
            if isinstance(place, str):
                place = out.text(place)
        flags = self.read_only * 0x01 | self.callback * 0x04 | self.reset * 0x10
        return ifr.words(out.text(self.prompt), out.text(self.help), self.id, varstore,
                         place) + bytes([flags])

    def _encode_default(self, out, default_id, value):
        if not isinstance(value, Expression):
            return ifr.opcode(Op.DEFAULT, ifr.words(default_id) + self.typed_form(out, value))
        computed = ifr.scoped(Op.VALUE, b"", value.code)
        return ifr.scoped(Op.DEFAULT, ifr.words(default_id) + bytes([ValueType.OTHER]), computed)

    def refresh_ticks(self):
        return min(self.refresh * _TICKS_PER_REFRESH_INTERVAL, 255)

    def _control(self, out):
        computed = len(self.stored_defaults()) < len(self.defaults)
        flags = (ControlFlag.USABLE | self.access << 1 | self.refresh_ticks() << 8
                 | ControlFlag.RESET_REQUIRED * self.reset | ControlFlag.READ_ONLY * self.read_only
                 | ControlFlag.INTERACTIVE * self.callback
                 | ControlFlag.DEFAULT_EXPRESSION * computed)
        return Control(self.control_type, prompt=out.text(self.prompt), help=out.text(self.help),
                       question_id=self.id, variable=self.storage and self.storage.variable,
                       target_form=self.target_form, flags=flags, defaults=self.stored_defaults())

    def emit(self, out):
        head = ifr.opcode(self.op, self._header(out) + self.fields(), scope=True)
        scope = self.options(out)
        scope += b"".join(self._encode_default(out, *default) for default in self.defaults.items())
        if self.refresh:
            scope += ifr.opcode(Op.REFRESH, bytes([self.refresh]))
        checks = []
        for check in self.checks:
            checks.append(Control(check.control_type,
                                  condition=out.offset + len(head) + len(scope)))
            scope += check.encode(out, self)
        out.add_question(self, self._control(out), head + scope + ifr.opcode(Op.END), checks)


class Numeric(Question):
    op, control_type = Op.NUMERIC, 11

    def __init__(self, prompt, storage, minimum, maximum, *, step=1, width=1,
                 display=Display.UNSIGNED, **common):
        super().__init__(prompt, storage, **{"default": minimum, **common})
        self.limits, self.width, self.display = (minimum, maximum, step), width, display

    def fields(self):
        flags = ifr.NUMBER_TYPES[self.width] | self.display
        return bytes([flags]) + b"".join(map(self.stored_form, self.limits))


class _Choice(Question):
    """`choices` is {text: value}, or a list of texts that count from 0. `suppress` is
    {value: condition} for those that are not always offered."""

    def __init__(self, prompt, storage, choices, element_width, suppress=None, **common):
        super().__init__(prompt, storage, **common)
        self.element_width, self.suppress = element_width, suppress or {}
        self.choices = choices.items() if isinstance(choices, dict) else list(
            zip(choices, itertools.count()))

    def _option(self, out, text, value):
        kind = ifr.NUMBER_TYPES[self.element_width]
        code = ifr.opcode(
            Op.ONE_OF_OPTION,
            ifr.words(out.text(text)) + bytes([kind, kind]) + ifr.number(value, self.element_width))
        if value not in self.suppress:
            return code
        return ifr.scoped(Op.SUPPRESS_IF, b"", self.suppress[value].code + code)

    def options(self, out):
        return b"".join(self._option(out, text, value) for text, value in self.choices)


class OneOf(_Choice):
    """The first choice is the default unless another value, or None, is given."""

    op, control_type = Op.ONE_OF, 6

    def __init__(self, prompt, storage, choices, *, width=1, **common):
        first = next(iter(choices.values())) if isinstance(choices, dict) else 0
        super().__init__(prompt, storage, choices, width, **{"default": first, **common})
        self.width = width
        self.values = [value for _, value in self.choices]
        if any(default not in self.values for default in self.defaults.values()):
            raise BuildError(f"{prompt}: the default is none of the choices")

    def fields(self):
        limits = min(self.values), max(self.values), 0
        return bytes([ifr.NUMBER_TYPES[self.width] | Display.UNSIGNED]) + b"".join(
            map(self.stored_form, limits))


class OrderedList(_Choice):
    op, control_type = Op.ORDERED_LIST, 15

    def __init__(self, prompt, storage, choices, **common):
        super().__init__(prompt, storage, choices, 1, **common)
        self.width = len(choices)

    def fields(self):
        return bytes([self.width, 0])


class Checkbox(Question):
    op, control_type, width = Op.CHECKBOX, 10, 1

    def __init__(self, prompt, storage, **common):
        super().__init__(prompt, storage, **{"default": False, **common})

    def fields(self):
        return bytes([
            self.defaults.get(ifr.STANDARD_DEFAULT, 0)
            | self.defaults.get(ifr.MANUFACTURING_DEFAULT, 0) << 1
        ])

    def typed_form(self, out, value):
        return bytes([ValueType.BOOLEAN, value])


class _Textual(Question):

    def __init__(self, prompt, storage, shortest, longest, **common):
        super().__init__(prompt, storage, **common)
        self.lengths, self.width = (shortest, longest), longest * 2


class String(_Textual):
    op, control_type = Op.STRING, 19

    def fields(self):
        return bytes([*self.lengths, 0])

    def stored_form(self, value):
        return ifr.utf16_field(value, self.width)

    def typed_form(self, out, value):
        return bytes([ValueType.STRING]) + ifr.words(out.text(value))


class Password(_Textual):
    op, control_type = Op.PASSWORD, 13

    def fields(self):
        return ifr.words(*self.lengths)


class _Moment(Question):
    """Kept in one of the firmware's clocks, or in a variable."""

    def __init__(self, prompt, storage, **common):
        self.clock = storage if isinstance(storage, Clock) else 0
        super().__init__(prompt, None if self.clock else storage, **common)

    def fields(self):
        return bytes([self.clock])

    def refresh_ticks(self):
        return _TICKS_PER_REFRESH_INTERVAL if self.clock == Clock.REAL_TIME else super(
        ).refresh_ticks()


class Date(_Moment):
    op, control_type, width = Op.DATE, 4, 4


class Time(_Moment):
    op, control_type, width = Op.TIME, 5, 3


class Action(Question):
    op, control_type = Op.ACTION, 27

    def __init__(self, prompt, **common):
        super().__init__(prompt, callback=True, **common)

    def fields(self):
        return ifr.words(0)


class Goto(Question):
    """Opens a Form, whose title is the prompt unless one is given. Without a form it stays on its
    own page, as a command does."""

    op, control_type = Op.REF, 1

    def __init__(self, form=None, prompt=None, **common):
        super().__init__(form.title if prompt is None else prompt, **common)
        self.form = form

    def fields(self):
        return ifr.words(self.target_form)

    def emit(self, out):
        self.target_form = out.link_to(self.form)
        super().emit(out)
