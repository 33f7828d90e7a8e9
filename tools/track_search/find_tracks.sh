#!/bin/bash
# Finds the tracks of the given stages (default: all fifty) into content/tracks/, four stages at a
# time. Usage: tools/track_search/find_tracks.sh BUILD_DIR [STAGE...]
set -u
build=${1:?usage: find_tracks.sh BUILD_DIR [STAGE...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
tool="$build/tools/track_search/track_search"
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=($(seq 1 50))
status=0
run() {
    local stage=$1 name
    name=$(printf 'stage_%02d.input' "$stage")
    # Other chunk lengths meet the moving obstacles at other times: the later settings are tried
    # when the first finds nothing.
    local settings
    for settings in "--chunk 10 --tries 3" "--chunk 14 --tries 4" "--chunk 18 --tries 4" "--chunk 12 --tries 5"; do
        # shellcheck disable=SC2086
        if "$tool" --stage "$stage" $settings --budget 6000 --out "$root/content/tracks/$name.new"; then
            mv "$root/content/tracks/$name.new" "$root/content/tracks/$name"
            return 0
        fi
    done
    rm -f "$root/content/tracks/$name.new"
    return 1
}
running=0
for stage in "${stages[@]}"; do
    run "$stage" &
    running=$((running + 1))
    if [ $running -ge 4 ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ $running -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit $status
