#!/usr/bin/env bash
# Draws the icon again from the game's own operative and writes what the repository keeps: the PNG sizes in
# packaging/icon/ and the Windows .ico in packaging/windows/. Run it after a change to the figure or the tile:
#   packaging/icon/regenerate.sh     (needs scripts/setup --tests first: a build, Xvfb, ImageMagick)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${VORN_BUILD_DIR:-build}
cmake --build "$build_dir" --target vorn_icon >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# -displayfd picks a free display number and writes it once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "regenerate.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

DISPLAY=":$(cat "$work/display")" "$build_dir/vorn_icon" packaging/icon >/dev/null
sizes=(16 24 32 48 64 128 256)
pngs=()
for size in "${sizes[@]}"; do pngs+=("packaging/icon/vorn_royale_$size.png"); done
convert "${pngs[@]}" packaging/windows/vorn_royale.ico
echo "regenerate.sh: wrote packaging/icon/vorn_royale_{$(IFS=,; echo "${sizes[*]}")}.png and packaging/windows/vorn_royale.ico"
