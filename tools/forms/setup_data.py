"""The setup-data section: the driver's model of the board's formset, made at build time."""

import collections
import itertools
import struct

from forms import ifr
from forms.statements import Control

_SIGNATURE = b"Zelt Setup data"
_ROOT_FORMSET_GUID = "3E9A61C4-0B7D-4F52-A6E8-91D25C7B40F3"
_HEADER_SIZE = 72
_SCREEN_TITLES_SIZE = 16
_NO_PAGE = 0xFFFF
# Where the driver puts the first link in the package that it makes up for the root page.
_FIRST_ROOT_LINK = 27


def _aligned(data):
    return data + bytes(-len(data) % 8)


def _offset_table(records, base=0):
    """A count, one offset for each record, then the records. Offsets count from `base` bytes
    before the table."""
    records = [_aligned(record) for record in records]
    head_size = len(_aligned(bytes(4 + 4 * len(records))))
    offsets = itertools.accumulate(map(len, records[:-1]), initial=base + head_size)
    head = struct.pack(f"<{1 + len(records)}I", len(records), *offsets)
    return _aligned(head) + b"".join(records)


def _control_record(control, variable_index=0, page_id=0, destination=_NO_PAGE, qualifier=0):
    standard = control.defaults.get(ifr.STANDARD_DEFAULT, b"")
    manufacturing = control.defaults.get(ifr.MANUFACTURING_DEFAULT, b"")
    condition = control.condition - control.offset if control.condition else 0
    header = struct.pack("<8xIH2xBx2xHHH2xIH2xHHQqHHH2x", variable_index, control.question_id,
                         len(control.defaults), control.type, page_id, destination, control.flags,
                         control.help, control.position, qualifier, control.offset, condition,
                         len(standard), len(standard), control.prompt)
    by_id = b"".join(
        ifr.words(default_id) + value for default_id, value in control.defaults.items())
    return _aligned(header + manufacturing + standard + by_id)


def _page_record(offsets, formset_index=0, form_id=0, title=0, page_id=0, parent_id=0):
    header = struct.pack("<8xHH2xHHH8xI", formset_index, form_id, title, page_id, parent_id,
                         len(offsets))
    return header + struct.pack(f"<{len(offsets)}I", *offsets)


def _pages_and_controls(compiled, variables):
    controls = bytearray(_control_record(Control(0)))  # offset 0 is the spacer

    def append(record):
        controls.extend(record)
        return len(controls) - len(record)

    page_ids = {page.form.id: page_id for page_id, page in enumerate(compiled.pages, 1)}
    root_link = append(_control_record(Control(1, offset=_FIRST_ROOT_LINK), destination=1))
    pages = [_page_record([0, root_link])]
    for page in compiled.pages:
        page_id = page_ids[page.form.id]
        # Items without a scope share a position; the qualifier tells them apart, and leaves 0 to
        # the last of them, the question, which is what a parsed form would say.
        later = collections.Counter(control.position for control in page.controls if control.offset)
        offsets = []
        for check_number, control in enumerate(page.controls):
            if control.offset:
                later[control.position] -= 1
            qualifier = later[control.position] if control.offset else _NO_PAGE - check_number
            variable_index = variables.index(control.variable) if control.variable else 0
            destination = page_ids.get(control.target_form, _NO_PAGE)
            offsets.append(
                append(_control_record(control, variable_index, page_id, destination, qualifier)))
        parent_id = page_ids[page.parent.form.id] if page.parent else 0
        pages.append(_page_record(offsets, 1, page.form.id, page.title, page_id, parent_id))
    return pages, bytes(controls)


def build(compiled, variables, special_records):
    """The section's body. A variable's place in `variables` is its index in the driver."""
    formset = compiled.formset
    pages, controls = _pages_and_controls(compiled, variables)
    formset_ids = [
        ifr.guid(_ROOT_FORMSET_GUID) + ifr.words(0, 0),
        ifr.guid(formset.guid) + ifr.words(formset.formset_class, formset.subclass),
    ]
    tables = [
        bytes(_SCREEN_TITLES_SIZE),
        _offset_table(pages, base=_HEADER_SIZE + _SCREEN_TITLES_SIZE),
        controls,
        _offset_table([variable.record() for variable in variables]),
        struct.pack("<I4x", len(compiled.package)),
        _offset_table([special.record() for special in special_records]),
        _offset_table(formset_ids),
    ]
    offsets = itertools.accumulate(map(len, tables[:-1]), initial=_HEADER_SIZE)
    header = struct.pack("<20s16s4x7I", _SIGNATURE, ifr.guid(_ROOT_FORMSET_GUID), *offsets)
    return _aligned(header) + b"".join(tables)
