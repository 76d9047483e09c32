#!/usr/bin/python3
"""Runs the benchmarks one after another, prints their figures and writes build/bench.json.

A benchmark is a script or a program in bench/ that prints "name value" lines. Scripts can import
the tools and the system-test harness.
"""

import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import build_step
from build_step import BuildError, check_names

ROOT = Path(__file__).resolve().parent.parent


def parse_figures(text):
    return {name: float(value) for name, value in re.findall(r"^(\w+) +([\d.e+-]+)$", text, re.M)}


def run_benchmark(source):
    program = ROOT / "build/bench/bench" / source.stem
    command = [sys.executable, source] if source.suffix == ".py" else [program]
    environment = {**os.environ, "PYTHONPATH": f"{ROOT}/tools:{ROOT}/tests/system"}
    result = subprocess.run(command, env=environment, stdout=subprocess.PIPE, text=True)
    figures = parse_figures(result.stdout)
    if result.returncode != 0 or not figures:
        raise BuildError(f"the benchmark {source.name} failed\n{result.stdout}")
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("names", nargs="*", help="run only these benchmarks")
    names = parser.parse_args().names

    benchmarks = [source for source in sorted((ROOT / "bench").iterdir())
                  if source.suffix in (".py", ".cpp")]
    check_names(names, [source.stem for source in benchmarks], "benchmark")
    figures = {}
    for source in benchmarks:
        if not names or source.stem in names:
            figures.update(run_benchmark(source))
    (ROOT / "build/bench.json").write_text(json.dumps(figures, indent=2) + "\n")

    limits = parse_figures((ROOT / "bench/limits.txt").read_text())
    over = [name for name, value in figures.items() if value > limits.get(name, value)]
    print(f"{'figure':<20}{'value':>10}{'limit':>10}")
    for name, value in figures.items():
        limit = f"{limits[name]:g}" if name in limits else "-"
        print(f"{name:<20}{value:>10.4g}{limit:>10}{'  over' if name in over else ''}")
    if over:
        raise BuildError(f"over the limit: {', '.join(over)}")


if __name__ == "__main__":
    build_step.run(main)
