#!/usr/bin/env bash
# Renders the main window with a replayed record on a virtual display into docs/screenshot.png,
# and the settings window and the save dialog beside it into build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target window-screenshot
mkdir -p build/screenshots
xvfb-run -a -s '-screen 0 1024x768x24' ./build/tools/screenshot/window-screenshot docs/screenshot.png \
    build/screenshots/settings.png build/screenshots/save-dialog.png
echo "docs/screenshot.png build/screenshots/settings.png build/screenshots/save-dialog.png"
