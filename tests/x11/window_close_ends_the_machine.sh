#!/bin/sh
# Runs under xvfb-run: starts the machine in a copy of its data folder, waits for its window
# "UUIWin", asks the window to close and expects the machine to end with exit code 0.
set -u
build="$1"
here="$(dirname "$0")"
work="$(mktemp -d /tmp/t52close.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$build/t52sim" "$work/" && cp -r "$build/AppData" "$work/" || exit 1
cd "$work" || exit 1
T52_REGISTRY="$work/registry" ./t52sim > "$work/out.log" 2>&1 &
pid=$!
# Polled rather than waited for with --sync: a search that meets a window closing meanwhile (the
# host's own short-lived windows) fails with an X error, and is simply asked again.
id=""
tries=0
while [ -z "$id" ] && [ "$tries" -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
  id=$(xdotool search --name '^UUIWin$' 2>/dev/null | head -1)
  [ -n "$id" ] || sleep 0.1
  tries=$((tries + 1))
done
if [ -z "$id" ]; then
  echo "no window UUIWin appeared"; kill "$pid"; cat "$work/out.log"; exit 1
fi
python3 "$here/close_window.py" "$id" || { kill "$pid"; exit 1; }
# One close, asked as soon as the window can be found (the machine is still booting then), ends
# the machine in order.
waited=0
while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 600 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
kill -0 "$pid" 2>/dev/null && { echo "the machine did not end after the window's close"; kill "$pid"; }
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || { echo "t52sim ended with $rc"; cat "$work/out.log"; }
exit "$rc"
