#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves every frame (--save-soak), and
# after each kill decodes the save it left with twindle-save: the save must be whole and no
# older than the one before the kill. Not part of `make test`; bounded in kills and time.
#
#   tests/soak/kill_loop.sh [KILLS=300] [MAX_SECONDS=900] [BUILD_DIR]
#
# BUILD_DIR defaults to build/release when it has the game, else build/debug. SOAK_SEED picks
# the moments (default 1).
set -euo pipefail
cd "$(dirname "$0")/../.."

kills=${1:-300}
limit=${2:-900}
build=${3:-}
if [[ -z $build ]]; then
  build=build/release
  [[ -x $build/src/app/twindle ]] || build=build/debug
fi
game=$build/src/app/twindle
tool=$build/tools/twindle-save/twindle-save
for program in "$game" "$tool"; do
  [[ -x $program ]] || { echo "kill_loop: $program is missing; build first" >&2; exit 2; }
done

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
RANDOM=${SOAK_SEED:-1}

# The counter of the save in the data folder; nothing when it cannot be decoded.
counter() {
  "$tool" unpack "$data/save.dat" 2>/dev/null |
    /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["SaveSoak"]["counter"])' \
      2>/dev/null || true
}

# A first save, by a run that ends normally.
"$game" --headless --frames 10 --data-dir "$data" --save-soak 5 >/dev/null 2>&1
previous=$(counter)
[[ -n $previous ]] || { echo "kill_loop: the first run left no readable save" >&2; exit 1; }

done_kills=0
intact=0
lost=0
start=$(date +%s)
while ((done_kills < kills)); do
  if (($(date +%s) - start >= limit)); then
    echo "kill_loop: stopped at the time limit of $limit s"
    break
  fi
  "$game" --headless --data-dir "$data" --save-soak 1000000000 >/dev/null 2>&1 &
  pid=$!
  # Between 20 and 419 ms: the start, and a few hundred saves.
  sleep "0.$(printf '%03d' $((RANDOM % 400 + 20)))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  done_kills=$((done_kills + 1))
  now=$(counter)
  if [[ -n $now ]] && ((now >= previous)); then
    intact=$((intact + 1))
    previous=$now
  else
    lost=$((lost + 1))
    echo "kill_loop: after kill $done_kills the save is ${now:-unreadable} (was $previous)"
  fi
done

corrupt=$(find "$data" -name 'save.dat.corrupt-*' | wc -l)
echo "kills $done_kills, saves intact $intact, lost $lost (last counter $previous, corrupt copies $corrupt)"
((lost == 0 && corrupt == 0))
