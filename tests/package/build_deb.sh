#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR into DEB_DIR, as `cd build && cpack -G DEB` would,
# leaving nothing of an earlier run there.
#   build_deb.sh CPACK BUILD_DIR DEB_DIR
set -euo pipefail
cpack=$1
build=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out"
ls "$out"/*.deb
