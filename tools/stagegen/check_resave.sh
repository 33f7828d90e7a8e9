#!/bin/sh
# Re-saves every stage map with the Tiled editor (headless) and checks that the game would read
# the re-saved map exactly as the original: every object, rectangle, rotation, outline point and
# property kept. Needs Debian's `tiled` (a designer's tool, not a build dependency).
#   tools/stagegen/check_resave.sh [MAP.tmx|DIR ...]      (default: content/data)
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here/../../content/data"
if ! command -v tiled >/dev/null 2>&1; then
  echo "check_resave: the Tiled editor is not installed (apt-get install tiled)" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
passed=0 failed=0 identical=0
for arg in "$@"; do
  if [ -d "$arg" ]; then set -- "$arg"/*.tmx; else set -- "$arg"; fi
  for map in "$@"; do
    name=$(basename "$map")
    if ! tiled --export-map tmx "$map" "$out/$name" >"$out/log" 2>&1 || [ ! -s "$out/$name" ]; then
      echo "$map: Tiled could not re-save it: $(tail -n 1 "$out/log")"
      failed=$((failed + 1)); continue
    fi
    if python3 "$here/compare_maps.py" "$map" "$out/$name"; then
      passed=$((passed + 1))
      cmp -s "$map" "$out/$name" && identical=$((identical + 1))
    else
      failed=$((failed + 1))
    fi
  done
done
echo "re-saved by Tiled: $identical of $((passed + failed)) byte for byte the same"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
