#!/bin/sh
# Runs a command on a virtual display managed by a window manager (openbox), on Qt's X11
# platform; exit status 77 (skipped) where the display, the manager or xprop is missing.
for tool in xvfb-run openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped" >&2; exit 77; }
done
if [ "${1:-}" != --managed ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --managed "$@"
fi
shift
openbox >/dev/null 2>&1 &
manager=$!
# The manager is up once it names its check window on the root window (at most 30 s).
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || { echo "the window manager did not start" >&2; kill "$manager"; exit 1; }
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$manager"
exit "$status"
