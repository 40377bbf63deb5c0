#!/usr/bin/env bash
# Runs every fuzz target in <build dir>/fuzz for a bounded time from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
seconds=${2:-60}
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/scripts/ubsan.supp"
status=0
pids=()
names=()
for target in "$build"/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=$(basename "$target")
  seeds=$PWD/fuzz/corpus/${name#fuzz_}
  work=$build/fuzz/corpus-$name
  rm -rf "$work"; mkdir -p "$work"
  cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/fuzz/$name-" "$work" >"$build/fuzz/$name.log" 2>&1 &
  pids+=($!); names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -E '^Done|^#[0-9]+.*DONE' "$build/fuzz/${names[$i]}.log" | tail -1)"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -40 "$build/fuzz/${names[$i]}.log"; status=1
  fi
done
exit $status
