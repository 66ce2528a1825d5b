#!/usr/bin/env bash
# The installed manual page names every option that the installed program's --help lists.
#   manual_test.sh DEB_DIR
set -euo pipefail
deb=$(ls "$1"/*.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
options=$("$unpacked/usr/bin/recorder" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
# The page's source writes a hyphen in an option as \-.
page=$(zcat "$unpacked/usr/share/man/man1/recorder.1.gz" | sed 's/\\-/-/g')
fail=0
for option in $options; do
  if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$page"; then
    echo "the manual page does not name $option" >&2
    fail=1
  fi
done
[ -n "$options" ] || { echo "recorder --help lists no option" >&2; fail=1; }
exit $fail
