#!/usr/bin/env bash
# Runs one benchmark program once on the first (smallest) case of each of its benchmarks, so that a
# change that breaks a benchmark fails the test run. Fails when the program fails or crashes, when
# a case ends with an error, or when the program lists no case.
set -euo pipefail
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/results.json"
# Whatever a benchmark lays in the documents folder goes into a home of its own.
export HOME="$work/home"
mkdir "$HOME"
unset XDG_DOCUMENTS_DIR XDG_CONFIG_HOME

# The first listed instance of each benchmark: the name up to its first "/" is the benchmark.
mapfile -t cases < <("$program" --benchmark_list_tests=true | awk -F/ '!seen[$1]++')
if [ ${#cases[@]} -eq 0 ]; then
  echo "$program lists no benchmark" >&2
  exit 1
fi

pattern=
for name in "${cases[@]}"; do
  escaped=$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
  pattern+="${pattern:+|}$escaped"
done

"$program" --benchmark_filter="^($pattern)\$" --benchmark_min_time=0 \
  --benchmark_out="$out" --benchmark_out_format=json

ran=$(grep -c '"run_name"' "$out" || true)
if [ "$ran" -lt ${#cases[@]} ]; then
  echo "ran $ran of ${#cases[@]} cases" >&2
  exit 1
fi
if grep -q '"error_occurred": true' "$out"; then
  echo "a case ended with an error:" >&2
  grep '"error_message"' "$out" >&2
  exit 1
fi
