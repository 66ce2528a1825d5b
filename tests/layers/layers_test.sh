#!/usr/bin/env bash
# The layers as the sources and the build see them: core is plain C++ and includes only itself,
# serial only itself and core, the record session only itself, serial and core, the store only
# itself and core, the simulated meter only itself and core. The compile lines of core and of the meter carry no Qt, and
# serial's and the session's none of the windows' modules: a library reaches another only
# through its links.
#   layers_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
fail=0

# The #include lines of a folder's sources, as FILE:LINE:TEXT.
include_lines() {
  grep -Hn '^[[:space:]]*#[[:space:]]*include' "$src/$1"/*.cpp "$src/$1"/*.h
}

# forbid FOLDER WHAT PATTERN: no include line of FOLDER matches PATTERN (grep -E).
forbid() {
  local found
  if found=$(include_lines "$1" | grep -E "$3"); then
    echo "$1 includes $2:"$'\n'"$found" >&2
    fail=1
  fi
}

# quoted_only FOLDER ALLOWED: every quoted include of FOLDER names a header matching ALLOWED.
quoted_only() {
  local found
  if found=$(include_lines "$1" | grep '#[[:space:]]*include[[:space:]]*"' |
    grep -Ev "#[[:space:]]*include[[:space:]]*\"($2)\""); then
    echo "$1 includes a header from outside its links:"$'\n'"$found" >&2
    fail=1
  fi
}

# compiled_without FOLDER WHAT PATTERN: no compile line of FOLDER's sources matches PATTERN.
compiled_without() {
  local lines
  lines=$(grep -B1 -F "\"file\": \"$src/$1/" "$build/compile_commands.json" | grep '"command"') || true
  if [ -z "$lines" ]; then
    echo "no compile line for $1 in $build/compile_commands.json" >&2
    fail=1
  elif grep -Eq "$3" <<<"$lines"; then
    echo "$1 is compiled with $2" >&2
    fail=1
  fi
}

# A Qt header by its class (<QString>), its module (<QtCore/...>) or its file (<qglobal.h>).
qt_header='#[[:space:]]*include[[:space:]]*<(Q|q[a-z0-9_]*\.h>)'

forbid src/core "a Qt header" "$qt_header"
quoted_only src/core 'core/[a-z0-9_]+\.h'
compiled_without src/core "Qt" 'qt6|QT_'

# A header of the windows' Qt modules.
window_header='#[[:space:]]*include[[:space:]]*<Qt?(Widgets|Gui|PrintSupport|Svg|Application|Widget|Painter|Image|Font)'

forbid src/serial "a header of the windows' Qt modules" "$window_header"
quoted_only src/serial '(core|serial)/[a-z0-9_]+\.h'
compiled_without src/serial "the windows' Qt modules" 'QtWidgets|QtGui|QtPrintSupport|QtSvg'

forbid src/session "a header of the windows' Qt modules" "$window_header"
quoted_only src/session '(core|core/meters|serial|session)/[a-z0-9_]+\.h'
compiled_without src/session "the windows' Qt modules" 'QtWidgets|QtGui|QtPrintSupport|QtSvg'

forbid src/store "a header of the windows' Qt modules" "$window_header"
quoted_only src/store '(core|store)/[a-z0-9_]+\.h'
compiled_without src/store "the windows' Qt modules" 'QtWidgets|QtGui|QtPrintSupport|QtSvg'

forbid tools/meter-sim "a Qt header" "$qt_header"
quoted_only tools/meter-sim 'core/[a-z0-9_]+\.h|[a-z0-9_]+\.h'
compiled_without tools/meter-sim "Qt" 'qt6|QT_'
exit "$fail"
