#!/usr/bin/env bash
# Checks that no engine folder includes a folder above it in the order of src/engine/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank
level=0
# The order block lists folders top first; the lowest folder gets rank 0.
mapfile -t folders < <(awk '/^```$/ {inside = !inside; next} inside {print $1}' src/engine/README.md)
for ((index = ${#folders[@]} - 1; index >= 0; index--)); do
  rank[${folders[index]}]=$level
  level=$((level + 1))
done

status=0
for folder in src/engine/*/; do
  name=$(basename "$folder")
  if [[ -z ${rank[$name]+set} ]]; then
    echo "check-engine-layers: src/engine/$name is missing from src/engine/README.md"
    status=1
    continue
  fi
done
while IFS=: read -r file line include; do
  from=${file#src/engine/}
  from=${from%%/*}
  target=$(sed -E 's|.*"engine/([a-z0-9_]+)/.*|\1|' <<<"$include")
  if [[ -z ${rank[$target]+set} ]]; then
    echo "$file:$line: includes engine/$target, which is not an engine folder"
    status=1
  elif ((rank[$target] > rank[$from])); then
    echo "$file:$line: $from includes $target, which sits above it"
    status=1
  fi
done < <(grep -rnE '#include "engine/' src/engine --include='*.h' --include='*.cpp')
if grep -rnE '#include "engine/[a-z0-9_]+\.h"' src tests bench fuzz; then
  echo "check-engine-layers: engine headers live in concept folders (engine/<folder>/<file>.h)"
  status=1
fi
[[ $status -eq 0 ]] && echo "check-engine-layers: ${#folders[@]} folders in order"
exit $status
