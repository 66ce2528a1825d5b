#!/usr/bin/env bash
# Installs what is needed, builds the recorder and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start the recorder from a desktop session, or run it on a virtual one with: xvfb-run -a ./run.sh" >&2
  exit 1
fi
# The program and the simulated meter to try it with: the test packages need not be there.
cmake --preset release -DBUILD_TESTING=OFF
cmake --build --preset release -j "$(nproc)" --target recorder meter-sim
exec ./build/src/app/recorder
