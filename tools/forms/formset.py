"""Forms and formsets, and their compilation into a forms package."""

import contextlib
from dataclasses import dataclass, field
from typing import Optional

import hii_packages
from build_step import BuildError
from forms import ifr
from forms.ifr import Op
from forms.strings import Verbatim

_PLATFORM_SETUP_CLASS_GUID = "93039971-8545-4B04-B45E-32EB8326040E"
_EXTENDED_OPCODE_GUID = "0F0B1735-87A0-4193-B266-538C38AF48CE"
_EXTENDED_CLASS, _EXTENDED_SUBCLASS = 3, 4
_PACKAGE_HEADER_SIZE = 4


@dataclass
class Form:
    id: int
    title: str
    items: list


@dataclass
class FormSet:
    """Holds its first form and every form that can be reached from there."""

    guid: str
    title: str
    help: str
    first_form: Form
    variables: list
    formset_class: int = 1
    subclass: int = 0


@dataclass
class Page:
    form: Form
    parent: Optional["Page"]
    title: int = 0
    controls: list = field(default_factory=list)


class CompiledFormSet:
    """`package` is the forms package, and `pages` the driver's view of it."""

    def __init__(self, formset, strings):
        self.formset = formset
        self.text = strings.id_of
        self.pages = [Page(formset.first_form, None)]
        self.questions = []
        self._code = bytearray()
        self._condition = 0
        self._position = 0
        self._page = None

        self._emit_head()
        for self._page in self.pages:  # which grows as links are met
            self._emit_form()
        self._code += ifr.opcode(Op.END)
        self._check_storage()
        self.package = hii_packages.package(hii_packages.PACKAGE_FORMS, bytes(self._code))

    def _emit_head(self):
        formset = self.formset
        head = ifr.guid(formset.guid) + ifr.words(self.text(formset.title), self.text(formset.help))
        self._code += ifr.opcode(Op.FORM_SET, head + b"\1" + ifr.guid(_PLATFORM_SETUP_CLASS_GUID),
                                 scope=True)
        for kind, value in (_EXTENDED_CLASS, formset.formset_class), (_EXTENDED_SUBCLASS,
                                                                      formset.subclass):
            self._code += ifr.opcode(
                Op.GUID,
                ifr.guid(_EXTENDED_OPCODE_GUID) + bytes([kind]) + ifr.words(value))
        for name, default_id in ("Standard", ifr.STANDARD_DEFAULT), ("Manufacturing",
                                                                     ifr.MANUFACTURING_DEFAULT):
            self._code += ifr.opcode(Op.DEFAULTSTORE,
                                     ifr.words(self.text(Verbatim(name)), default_id))
        for variable in formset.variables:
            self._code += variable.declaration()

    def _emit_form(self):
        page = self._page
        page.title = self.text(page.form.title)
        self._position = 0
        self._code += ifr.opcode(Op.FORM, ifr.words(page.form.id, page.title), scope=True)
        for item in page.form.items:
            item.emit(self)
        self._code += ifr.opcode(Op.END)

    def _check_storage(self):
        """A question with a default owns its bytes; others may look at anything in their variable."""
        owners = {}
        for question in self.questions:
            if not question.storage or isinstance(question.storage.place, str):
                continue
            variable, start = question.storage.variable, question.storage.place
            if variable not in self.formset.variables or start + question.width > variable.size:
                raise BuildError(f"{question.prompt}: not inside a variable of the formset")
            for offset in range(start, start + question.width) if question.defaults else ():
                owner = owners.setdefault((variable, offset), question)
                if owner is not question:
                    raise BuildError(f"{question.prompt} overlaps {owner.prompt}")

    # What items call as they emit themselves.

    @property
    def offset(self):
        return _PACKAGE_HEADER_SIZE + len(self._code)

    @contextlib.contextmanager
    def condition(self, code):
        outermost = self._condition
        self._condition = outermost or self.offset
        self._code += code
        yield
        self._code += ifr.opcode(Op.END)
        self._condition = outermost

    def add(self, control, code):
        control.offset, control.condition, control.position = self.offset, self._condition, self._position
        self._page.controls.append(control)
        self._code += code

    def add_question(self, question, control, code, checks):
        self.add(control, code)
        self.questions.append(question)
        self._page.controls += checks
        # As the driver's parser counts: the opcodes inside the scope, plus one.
        self._position += ifr.count_opcodes(code) - 1

    def link_to(self, form):
        """The id of `form`, which becomes a sub-page of the current one; by default, the own id."""
        if form is None:
            return self._page.form.id
        known = next((page.form for page in self.pages if page.form.id == form.id), None)
        if known is None:
            self.pages.append(Page(form, self._page))
        elif known is not form:
            raise BuildError(f"form id {form.id} is used twice")
        return form.id
