#!/usr/bin/python3
"""Compiles a board's forms: see forms/__init__.py for the language.

The board's formsets.py provides
  SETUP_FORMSET     built into the setup-data section; a variable's place in its list is its index
  SPECIAL_RECORDS   the special records of that formset
  PACKAGE_LISTS     {file name: formset} of all package lists to make, SETUP_FORMSET among them
"""

import argparse
import collections
import importlib
import sys
from pathlib import Path

import build_step
import hii_packages
from forms import defaults, setup_data
from forms.formset import CompiledFormSet
from forms.strings import StringTable


def write_ids(folder, compiled_formsets, string_tables):
    questions = {
        question.name: question.id
        for compiled in compiled_formsets for question in compiled.questions if question.name
    }
    strings = {
        name: string_id
        for table in string_tables for name, string_id in table.named.items()
    }
    for file, enum, values in ("question_ids.h", "FormQuestion", questions), ("text_ids.h",
                                                                              "FormText", strings):
        build_step.write_if_changed(folder / file,
                                    build_step.enum_header("board/forms", enum, "uint16_t", values))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("description", type=Path, help="the folder of formsets.py")
    parser.add_argument("output", type=Path, help="the folder to write to")
    args = parser.parse_args()

    sys.path.insert(0, str(args.description))
    board = importlib.import_module("formsets")

    # Versions of one formset share their strings, so that a driver can swap the forms alone.
    tables = collections.defaultdict(StringTable)
    compiled = {
        name: CompiledFormSet(formset, tables[formset.guid])
        for name, formset in board.PACKAGE_LISTS.items()
    }
    for name, result in compiled.items():
        guid = result.formset.guid
        packages = [result.package, *tables[guid].packages(args.description / "strings")]
        build_step.write_if_changed(args.output / f"{name}.hpk",
                                    hii_packages.package_list(guid, packages))
    write_ids(args.output, compiled.values(), tables.values())

    setup = next(result for result in compiled.values() if result.formset is board.SETUP_FORMSET)
    variables = board.SETUP_FORMSET.variables
    build_step.write_if_changed(args.output / "setup_data.bin",
                                setup_data.build(setup, variables, board.SPECIAL_RECORDS))
    build_step.write_if_changed(args.output / "factory_variables.bin",
                                defaults.factory_variables(setup, compiled.values()))


if __name__ == "__main__":
    build_step.run(main)
