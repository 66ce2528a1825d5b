#!/usr/bin/env bash
# Checks the names of every source of src/ and tools/, and of the headers they include from
# there, against .clang-tidy's naming rules (readability-identifier-naming, alone). Reads the
# compile lines of a configured build (CMAKE_EXPORT_COMPILE_COMMANDS). Prints what it finds
# and exits non-zero when it finds anything.
#   scripts/check-names.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# The journal keeps its older member names until its rework is in; take it off this list then.
pending='^src/core/journal\.(h|cpp):'

mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2] + "/"
for f in sorted({e["file"] for e in entries}):
    if f.startswith((root + "src/", root + "tools/")):
        print(f)
PY
)
if [ "${#sources[@]}" -eq 0 ]; then
  echo "no sources of src/ or tools/ in $build/compile_commands.json" >&2
  exit 1
fi

found=$(printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P 4 clang-tidy-14 -p "$build" --quiet --config-file="$root/.clang-tidy" \
    --header-filter="^$root/(src|tools)/" 2>/dev/null |
  grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' | sed "s|^$root/||; s|/[a-z]*/\.\./|/|" |
  sort -u | grep -Ev "$pending" || true)
if [ -n "$found" ]; then
  echo "$found" >&2
  echo "$(wc -l <<<"$found") names do not follow .clang-tidy" >&2
  exit 1
fi
echo "${#sources[@]} sources: every name follows .clang-tidy" >&2
