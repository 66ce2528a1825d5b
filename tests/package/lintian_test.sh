#!/usr/bin/env bash
# Debian's package checker finds no error and no warning in the package; with --hardened, not
# even a note that the program lacks one of Debian's hardening flags.
#   lintian_test.sh DEB_DIR [--hardened]
set -euo pipefail
deb=$(ls "$1"/*.deb)
report=$(lintian --display-info "$deb" 2>/dev/null) || true
echo "$report"
faults='^[EW]: '
[ "${2:-}" = --hardened ] && faults="$faults|^I: [^ ]+ hardening-"
! grep -qE "$faults" <<<"$report"
