#!/usr/bin/env bash
# Runs every benchmark executable in a folder; extra arguments go to each of them.
set -euo pipefail
folder=$1
shift
found=0
for bench in "$folder"/*_bench; do
  [[ -x "$bench" ]] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
if [[ $found -eq 0 ]]; then
  echo "run-benchmarks: no benchmarks in $folder" >&2
  exit 1
fi
