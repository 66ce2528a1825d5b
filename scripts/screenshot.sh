#!/usr/bin/env bash
# Renders the main window with a replayed record on a virtual display into docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target window-screenshot
xvfb-run -a -s '-screen 0 1024x768x24' ./build/tools/screenshot/window-screenshot docs/screenshot.png
echo "docs/screenshot.png"
