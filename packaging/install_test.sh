#!/usr/bin/env bash
# `cmake --install` of the build folder puts the program, its desktop entry, its icon and its
# AppStream metadata where a desktop finds them, and the installed files validate.
#   install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/recorder"
test -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
grep -qx 'Name\[ja\]=.*' "$prefix/share/applications/$id.desktop"
grep -qx 'Categories=Science;Electronics;' "$prefix/share/applications/$id.desktop"
