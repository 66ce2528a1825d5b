#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
#   ./test.sh             the normal build (Release) in build/
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"

preset=release
case "${1:-}" in
  "") ;;
  --sanitize) preset=sanitize ;;
  *)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

./scripts/install-deps.sh --test
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
