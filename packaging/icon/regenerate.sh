#!/usr/bin/env bash
# Draws the icon again from the game's own operative and writes what the repository keeps: the PNG sizes in
# packaging/icon/ and the Windows .ico in packaging/windows/. Run it after a change to the figure or the tile:
#   packaging/icon/regenerate.sh     (needs scripts/setup --tests first: a build, Xvfb, ImageMagick)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/lib/logged.sh
. scripts/lib/logged.sh
build_dir=${VORN_BUILD_DIR:-build}
run_logged "$build_dir/logs/build-icon.log" cmake --build "$build_dir" --target vorn_icon

# In an Xvfb server of its own, started as the end-to-end tests start theirs. The sizes are draw_icon.cpp's:
# the PNGs of any size it no longer draws go first.
rm -f packaging/icon/vorn_royale_*.png
run_logged "$build_dir/logs/draw-icon.log" env PYTHONDONTWRITEBYTECODE=1 python3 tools/with_servers.py \
    --display --screen 1280x720x24 -- "$build_dir/vorn_icon" packaging/icon
mapfile -t pngs < <(ls packaging/icon/vorn_royale_*.png | sort -t_ -k3 -n)  # smallest first
convert "${pngs[@]}" packaging/windows/vorn_royale.ico
echo "regenerate.sh: wrote ${pngs[*]} and packaging/windows/vorn_royale.ico"
