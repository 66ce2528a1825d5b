#!/usr/bin/env bash
# The Debian packages the recorder needs, in two lists. Idempotent: packages already present
# are left alone.
#   scripts/install-deps.sh          what building and running the program needs
#   scripts/install-deps.sh --test   that, and what testing and checking it needs
set -euo pipefail

# Building and running the program (xvfb-run gives it a display on a machine without one), and
# packaging it: `cpack -G DEB` finds the program's libraries through `file`. The store needs
# libpq, and Qt SQL's SQLite driver with SQLite's own headers for its outbox.
run_packages=(
  build-essential cmake ninja-build pkg-config file
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libpq-dev libpq5 libqt6sql6-sqlite libsqlite3-dev
  qt6-translations-l10n fonts-horai-umefont
  fonts-ipafont-gothic fonts-noto-cjk
  xvfb xauth
)

# Testing it: the test suite, the benchmarks, the fuzz targets, the format and name checks, the
# caption-width table over the candidate fonts, the desktop entry's validators, Python's csv
# module reading an exported CSV back, Debian's package checker, a window manager for the
# window tests, and the load that keeps every core busy while CI runs the window, line and
# process tests once more, and the PostgreSQL server the store's tests start of their own.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format clang-tidy
  x11-apps x11-utils imagemagick openbox
  fonts-vlgothic fonts-umeplus fonts-takao-gothic
  dos2unix gnuplot-nox
  desktop-file-utils appstream
  python3
  lintian
  stress-ng
  postgresql-15
)

packages=("${run_packages[@]}")
case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [--test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
