#!/usr/bin/env bash
# The package holds the program and its files, and nothing else, and its control fields say what
# it is and what it needs, shared libraries included.
#   contents_test.sh DEB_DIR
set -euo pipefail
deb=$(ls "$1"/*.deb)
fail=0

expected_files=(
  ./usr/bin/recorder
  ./usr/share/applications/lab.korvane.Recorder.desktop
  ./usr/share/doc/recorder/changelog.Debian.gz
  ./usr/share/doc/recorder/copyright
  ./usr/share/icons/hicolor/scalable/apps/lab.korvane.Recorder.svg
  ./usr/share/lintian/overrides/recorder
  ./usr/share/man/man1/recorder.1.gz
  ./usr/share/metainfo/lab.korvane.Recorder.metainfo.xml
)
# Regular files only (dpkg-deb -c lists folders too): the type letter, then the sixth column.
files=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sort)
if [ "$files" != "$(printf '%s\n' "${expected_files[@]}")" ]; then
  echo "files in the package:"$'\n'"$files" >&2
  echo "expected:" >&2
  printf '%s\n' "${expected_files[@]}" >&2
  fail=1
fi

# field|pattern its value must match (grep -E, whole value)
field_cases=(
  "Package|recorder"
  "Version|[0-9]+\.[0-9]+\.[0-9]+-[0-9]+"
  "Architecture|$(dpkg --print-architecture)"
  "Section|science"
  "Maintainer|Korvane Lab\. <[a-z]+@[a-z.-]+>"
  # what the program needs beyond its libraries, then the libraries shlibdeps found
  "Depends|qt6-qpa-plugins, fonts-horai-umefont, qt6-translations-l10n, libqt6sql6-sqlite, .*libc6 .*libqt6serialport6 .*libqt6widgets6 .*"
  # the acquisition tool the "sigrok" meter runs, which the other meters do without
  "Suggests|sigrok-cli"
)
for case in "${field_cases[@]}"; do
  field=${case%%|*}
  pattern=${case#*|}
  value=$(dpkg-deb -f "$deb" "$field")
  if ! grep -qxE -- "$pattern" <<<"$value"; then
    echo "$field: '$value' does not match '$pattern'" >&2
    fail=1
  fi
done

# The description has a body beyond its summary line.
if [ "$(dpkg-deb -f "$deb" Description | wc -l)" -lt 3 ]; then
  echo "the description has no extended body:" >&2
  dpkg-deb -f "$deb" Description >&2
  fail=1
fi

# The changelog's newest entry is this very version.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
zcat "$unpacked/usr/share/doc/recorder/changelog.Debian.gz" >"$unpacked/changelog"
logged=$(dpkg-parsechangelog -l "$unpacked/changelog" -S Version)
version=$(dpkg-deb -f "$deb" Version)
if [ "$logged" != "$version" ]; then
  echo "the changelog's newest entry is $logged, the package $version" >&2
  fail=1
fi
exit $fail
