"""The tools that take names of what to run: a name that matches nothing is an error."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
BENCH_RESULT = ROOT / "build/bench.json"


def result_state():
    """What a run must leave as it was: the previous figures, or their absence."""
    if not BENCH_RESULT.exists():
        return None
    return BENCH_RESULT.read_bytes(), BENCH_RESULT.stat().st_mtime_ns


@pytest.mark.parametrize("script, arguments, kind, known", [
    ("tools/run_bench.py", ["no_such_name"], "benchmark", {"boot_overhead", "setup_drawing"}),
    ("tests/system/take_screenshots.py", ["no_such_name"], "screenshot",
     {"advanced_tuning", "user_profile"}),
    # The words that it knows before the unknown one are taken.
    ("tools/qemu_launcher.py",
     ["--options", "legacy-bios no-sensors drive-user-password=ABC no_such_name"],
     "board option", {"legacy-bios", "drive-user-password=TEXT", "reset-request", "no-PART"}),
])
def test_a_name_that_matches_nothing_fails_and_lists_the_names(script, arguments, kind, known):
    before = result_state()
    environment = {**os.environ, "PYTHONPATH": f"{ROOT}/tools:{ROOT}/tests/system"}
    command = [sys.executable, ROOT / script, *arguments]
    result = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=60)
    assert result.returncode == 1
    message = f"error: no {kind} named no_such_name; there are: "
    assert result.stderr.startswith(message)
    assert known <= set(result.stderr.removeprefix(message).strip().split(", "))
    assert result.stdout == ""
    assert result_state() == before
