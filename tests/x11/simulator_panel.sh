#!/bin/sh
# Runs under xvfb-run on a 1280 x 800 x 24 screen: starts the machine in a copy of its data folder
# with the boot log on, waits for the end of boot and the window "QUALLEX T52 Simulator V1.1",
# clicks the pedal with xdotool and checks in `import` screenshots that the pedal shows its
# pressed picture and, after a second click, its released one again; then clicks the exit button
# and expects the machine to end with exit code 0 after every subsystem manager's terminate phase.
#
# The pedal's picture is centred in its button (151, 499, 100 x 45), so it starts 2 rows down;
# at (10, 15) of the picture the released pedal is drawn (44, 44, 48) and the pressed one leaves
# the pedal's floor of the machine picture, (170, 165, 150), showing: window pixel (161, 516).
set -u
build="$1"
work="$(mktemp -d /tmp/t52panel.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$build/t52sim" "$work/" && cp -r "$build/AppData" "$work/" || exit 1
cd "$work" || exit 1
T52_BOOT_LOG=1 T52_HOST_PORT=0 T52_REGISTRY="$work/registry" ./t52sim > "$work/out.log" 2>&1 &
pid=$!
fail() {
  echo "$1"; kill "$pid" 2>/dev/null; cat "$work/out.log"; exit 1
}

tries=0
while ! grep -qx "boot: SYM started" "$work/out.log" && [ "$tries" -lt 600 ] && kill -0 "$pid" 2>/dev/null; do
  sleep 0.1
  tries=$((tries + 1))
done
grep -qx "boot: SYM started" "$work/out.log" || fail "the machine did not finish booting"
id=""
tries=0
while [ -z "$id" ] && [ "$tries" -lt 100 ]; do
  id=$(xdotool search --name '^QUALLEX T52 Simulator V1.1$' 2>/dev/null | head -1)
  [ -n "$id" ] || sleep 0.1
  tries=$((tries + 1))
done
[ -n "$id" ] || fail "no window 'QUALLEX T52 Simulator V1.1' appeared"

# The pixel's red, green and blue as the screenshot has them.
pixel() {
  import -window "$id" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -format "%[fx:int(255*p{161,516}.r)] %[fx:int(255*p{161,516}.g)] %[fx:int(255*p{161,516}.b)]" info: 2>/dev/null
}
# The pedal at rest, then pressed; each picture is waited for, as the window repaints. The window
# shows the screen's RGB565 colours widened again, so a channel may be off by a few steps.
wait_pedal() {
  tries=0
  while [ "$tries" -lt 50 ]; do
    got=$(pixel)
    if echo "$got" | awk -v r="$1" -v g="$2" -v b="$3" '
        function d(a, b) { return a > b ? a - b : b - a }
        NF == 3 && d($1, r) <= 4 && d($2, g) <= 4 && d($3, b) <= 4 { ok = 1 } END { exit !ok }'; then
      return 0
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "the pedal shows ($got), not ($1, $2, $3)"
}
wait_pedal 44 44 48
# Moved there first, pressed and released a moment apart, as a hand clicks.
click() {
  xdotool mousemove --window "$id" "$1" "$2" && sleep 0.3 && xdotool mousedown 1 && sleep 0.2 &&
    xdotool mouseup 1
}
click 201 521 || fail "xdotool could not click the pedal"
wait_pedal 170 165 150
click 201 521 || fail "xdotool could not click the pedal"
wait_pedal 44 44 48

# The exit button.
click 889 23 || fail "xdotool could not click the exit button"
waited=0
while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 600 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
kill -0 "$pid" 2>/dev/null && fail "the machine did not end after its exit button"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "t52sim ended with $rc"
# Every manager that was created went through its terminate phase.
for name in $(sed -n 's/^boot: \(.*\) create$/\1/p' "$work/out.log"); do
  grep -qx "boot: $name terminate" "$work/out.log" || fail "$name was not terminated"
done
grep -qx "boot: SYM terminated" "$work/out.log" || fail "the system did not end in order"
exit 0
