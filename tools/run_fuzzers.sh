#!/bin/sh
# run_fuzzers.sh SECONDS [NAME...]: runs the named fuzz targets, or all, side by side.
# New inputs, logs and crashing inputs stay in build/fuzz/findings/NAME.
set -eu
cd "$(dirname "$0")/.."
seconds=$1
shift
[ $# -gt 0 ] || set -- $(basename -s _fuzzer.cpp tests/fuzz/*_fuzzer.cpp)
# Without a path of its own the sanitizer finds no symbolizer, and reports bare addresses.
for symbolizer in /usr/lib/llvm-16/bin/llvm-symbolizer "$(command -v llvm-symbolizer || true)"; do
  [ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$symbolizer}" && break
done

printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 sh -c '
  findings=build/fuzz/findings/$1
  mkdir -p "$findings/corpus"
  if "build/fuzz/tests/fuzz/$1_fuzzer" -max_total_time="$0" -timeout=10 \
      -artifact_prefix="$findings/" "$findings/corpus" "tests/fuzz/corpus/$1" >"$findings/log" 2>&1
  then
    echo "$1: $(tail -n 1 "$findings/log")"
  else
    echo "$1: FAILED, see $findings/log"
    exit 1
  fi' "$seconds"
