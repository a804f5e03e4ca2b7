#!/usr/bin/env bash
# Proves the engine's folders include one another one way only: a folder may include itself and the folders
# before it in LAYERS, never one after it, so the folders' include graph has no cycle. Every engine source
# sits in a listed folder and names engine headers by their "engine/<folder>/..." path.
set -euo pipefail
cd "$(dirname "$0")/.."

# Bottom first. platform: OS, files, log, crash capture, command line; input: events and the action map;
# draw: CPU-side drawing data (images, textures, meshes, materials, the render frame, draw lists, fonts);
# audio; tree: the node tree, its clock and the viewport; render: the GL renderer; scene_3d: the 3D nodes;
# ui: controls and the canvas; app: the SDL app and the seam that draws a tree.
LAYERS=(platform input draw audio tree render scene_3d ui app)

root="${1:-src/engine}"
declare -A rank
for i in "${!LAYERS[@]}"; do
  rank[${LAYERS[$i]}]=$i
done

status=0
while IFS= read -r file; do
  rel="${file#"$root"/}"
  if [[ "$rel" != */* ]]; then
    echo "$file: engine sources belong in a folder of their concern (${LAYERS[*]})"
    status=1
    continue
  fi
  from="${rel%%/*}"
  if [ -z "${rank[$from]+set}" ]; then
    echo "$file: folder $from is not in the engine's layer order; add it to LAYERS in $0"
    status=1
    continue
  fi
  while IFS= read -r line; do
    number="${line%%:*}"
    header="$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")"
    if [[ "$header" == ../* || "$header" == */../* ]]; then
      echo "$file:$number: include engine headers as \"engine/<folder>/...\", not $header"
      status=1
      continue
    fi
    [[ "$header" == engine/* ]] || continue
    target="${header#engine/}"
    if [[ "$target" != */* ]]; then
      echo "$file:$number: $header names no engine folder"
      status=1
      continue
    fi
    to="${target%%/*}"
    if [ -z "${rank[$to]+set}" ]; then
      echo "$file:$number: $header is in folder $to, which is not in the engine's layer order"
      status=1
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      echo "$file:$number: $from may not include $header ($to sits above $from: ${LAYERS[*]})"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$status" -eq 0 ]; then
  echo "engine layers: ok (${LAYERS[*]})"
fi
exit "$status"
