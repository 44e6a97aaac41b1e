#!/usr/bin/env bash
# Runs fuzz targets one after another on their committed corpora, sharing out a number of
# seconds between them. New inputs go to a throw-away folder: the committed corpus changes only
# by hand. Crash inputs land in build/fuzz/artifacts/. Every target runs even when one fails.
#   scripts/run-fuzzers.sh <seconds in all> <target>:<longest input in bytes>...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
if [[ $# -eq 0 ]]; then
  echo "run-fuzzers: no targets" >&2
  exit 2
fi
each=$((seconds / $#))
if [[ $each -lt 1 ]]; then each=1; fi
mkdir -p build/fuzz/artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for entry in "$@"; do
  target=${entry%%:*}
  longest=${entry#*:}
  echo "== ${target}_fuzzer for $each s"
  mkdir -p "$scratch/$target"
  if ! "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$each" -max_len="$longest" \
    -timeout=10 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
    "$scratch/$target" "fuzz/corpus/$target"; then
    failed+=("$target")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzzers: failed: ${failed[*]} (inputs in build/fuzz/artifacts/)" >&2
  exit 1
fi
