#!/usr/bin/env bash
# Runs one preset's tests and prints one line per failing test and ctest's summary; each test's
# own output stays in ctest's full log, which the first line names.
#   scripts/run-tests.sh <preset> <jobs> [ctest arguments...]
set -euo pipefail
preset=$1
jobs=$2
shift 2
log="build/$preset/Testing/Temporary/LastTest.log"
echo "test: the $preset tests, one line per failure; the full log goes to $log"
status=0
# With pipefail the status is ctest's own: the filter always succeeds.
ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | awk '
  # "  3/912 Test  #41: Suite.Name ........***Failed    0.10 sec", also ***Timeout,
  # ***Exception: SegFault and ***Not Run.
  /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / && index($0, "***") > 0 {
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /, "", line)
    at = index(line, "***")
    name = substr(line, 1, at - 1)
    sub(/ *\.*$/, "", name)
    outcome = substr(line, at + 3)
    gsub(/ +/, " ", outcome)
    sub(/ $/, "", outcome)
    printf "FAILED %s (%s)\n", name, outcome
    fflush()
    next
  }
  /tests passed, [0-9]+ tests? failed out of/ || /^Total Test time/ ||
  /^(CMake Error|Errors while running CTest)/ || /No tests were found/ {
    print
    fflush()
  }
' || status=$?
if [[ $status -ne 0 ]]; then
  echo "test: see one test's output with: ctest --preset $preset --output-on-failure -R '<name>'"
fi
exit "$status"
