#!/usr/bin/env bash
# Draws every figure, whole and cut in two, into docs/figures.png, and every area into
# docs/levels/<area>.png: headless runs of the game with a fixed seed, drawn offscreen, so the
# same build and content always give the same pictures.
#   scripts/contact-sheet.sh <twindle executable>
set -euo pipefail
twindle=$1
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/figures" docs/levels

shoot() {
  local picture=$1
  shift
  rm -rf "${work:?}/data"/*
  "$twindle" --headless --seed 1 --frames 30 --data-dir "$work/data" "$@" \
    --screenshot "$picture" >/dev/null 2>"$work/log" || {
    cat "$work/log" >&2
    return 1
  }
}

for file in assets/Resources/Levels/Figures/GatheredFigure_*.json; do
  name=$(basename "$file" .json)
  name=${name#GatheredFigure_}
  shoot "$work/figures/$name.png" --show-figure "$name"
done
# Each tile is the middle of its portrait frame, where the figure stands; the rest is sky.
montage -label '%t' -font DejaVu-Sans -pointsize 15 -fill white -background '#22305c' \
  -geometry 216x272+4+4 -tile 8x "$work/figures/"*.png'[540x680+0+140]' docs/figures.png
echo "contact-sheet: docs/figures.png"

rm -f docs/levels/Area_*.png
for file in assets/Resources/Levels/Generated/Area_*.json; do
  area=$(basename "$file" .json)
  shoot "docs/levels/$area.png" --show-area "$area"
done
echo "contact-sheet: docs/levels/ ($(ls docs/levels | wc -l) areas)"
