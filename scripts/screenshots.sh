#!/usr/bin/env bash
# Writes the game's reference pictures to docs/screenshots/: each is a headless run of the game
# with a fixed seed, drawn offscreen, so the same build always gives the same pictures.
#   scripts/screenshots.sh <twindle executable>
set -euo pipefail
twindle=$1
cd "$(dirname "$0")/.."
out=docs/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# name | arguments
shots=(
  "splash|--frames 4"
  "motion-demo|--demo motion --frames 165"
  "ui|--demo ui --frames 60"
  "home|--show-window HomeWindow --frames 40"
  "level|--show-window GameWindow --frames 40"
  "play|--autoplay 8 --frames 1260"
)

for shot in "${shots[@]}"; do
  name=${shot%%|*}
  read -r -a arguments <<<"${shot#*|}"
  rm -rf "${data:?}"/*
  rm -f "$out/$name.png"
  # A bot run cut short by --frames reports its unfinished levels; the picture is what counts.
  "$twindle" --headless --seed 1 --data-dir "$data" "${arguments[@]}" \
    --screenshot "$out/$name.png" >/dev/null || [ -s "$out/$name.png" ]
  echo "screenshots: $out/$name.png"
done
