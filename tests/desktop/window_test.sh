#!/usr/bin/env bash
# The desktop program in a real X window (Xvfb with the openbox window manager, which does what a
# desktop's does with fullscreen, minimising and focus), driven with xdotool as a player would.
#   window_test.sh PROGRAM OUT CASE
# CASE: close-mid-run | close-at-game-over | kill-after-game-over | shapes | focus
# Screenshots go to OUT. Each case costs 10-25 s of wall time, most of it the game's own pace.
set -euo pipefail
program=$1 out=$2 case=$3
mkdir -p "$out"
for tool in Xvfb xdotool xprop openbox python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/setup installs it)"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and says which.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL ($case): Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
# In the sanitizer build: the system's GL driver is unloaded before the leak check, so its
# allocations can be neither named nor suppressed; the game's own leaks are checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# It announces itself before it lists what it supports, and both a moment before it manages
# windows (a window mapped in between stays unmapped; on a loaded machine activating one is
# refused until _NET_ACTIVE_WINDOW is listed).
for _ in $(seq 100); do xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break; sleep 0.1; done
sleep 1
here=$(cd "$(dirname "$0")" && pwd)
looks() { python3 "$here/picture_check.py" "$@" || fail "the screenshot is wrong"; }

fail() { echo "FAIL ($case): $*" >&2; exit 1; }
store="$work/store"

# Starts the program; sets $game (its pid) and $window.
start() {
  "$program" --store "$store" --seed 3 --attract 0 "$@" >"$work/stdout" 2>"$work/stderr" &
  game=$!
  pids+=("$game")
  # SDL may replace its first X window while it sets up drawing: wait for the one on the
  # screen, and take it once it has stayed.
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Twin Stalks$' 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled 'Twin Stalks' on the screen ($(cat "$work/stderr"))"
  sleep 0.5
  window=$(xdotool search --onlyvisible --name '^Twin Stalks$' 2>/dev/null | tail -1 || true)
  [ -n "$window" ] || fail "the window went away"
}
# A click at design units (y up) in a 480x800 window.
click() { xdotool mousemove --window "$window" "$1" $((800 - $2)) click 1; }
# From the title screen into a run (the first run shows the help page; a tap closes it).
play() {
  sleep 5  # the title screen's entrance
  click 408 105
  sleep 1.5
  click 240 400
}
stored_best() { sed -n 's/^i high_score \(-\{0,1\}[0-9]*\)$/\1/p' "$store/store.txt" 2>/dev/null || true; }
replay_score() {
  "$program" --headless --replay "$1" | sed -n 's/.*"score":\([0-9]*\).*/\1/p' | head -1
}
wait_for_file() {
  for _ in $(seq 400); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 never appeared"
}
wait_end() {  # a program that stops by itself (--screenshot-after); slow software GL needs time
  timeout 90 tail --pid="$game" -f /dev/null || fail "the program did not stop after its screenshot"
}
finish() {  # the window closes as the close button closes it: SDL's quit event
  kill -TERM "$game"
  timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not quit"
  wait "$game" || fail "the program exited with $? ($(cat "$work/stderr"))"
}

case $case in
  close-mid-run)
    start --size 480x800
    if command -v xprop >/dev/null; then
      xprop -id "$window" -f _NET_WM_ICON 32c ' $0 $1' _NET_WM_ICON | grep -q ' 256 256$' ||
        fail "the window has no 256x256 icon"
    fi
    play
    sleep 3
    finish
    best=$(stored_best)
    [ -n "$best" ] && [ "$best" -gt 0 ] || fail "no best score stored after closing mid-run (store: $(cat "$store/store.txt" 2>/dev/null))"
    [ -s "$store/last.replay" ] || fail "the run left no last.replay"
    [ "$(replay_score "$store/last.replay")" = "$best" ] || fail "the stored best $best is not the closed run's score"
    ;;
  close-at-game-over|kill-after-game-over)
    start --size 480x800
    play
    wait_for_file "$store/last.replay"   # written the moment the run ends
    if [ "$case" = kill-after-game-over ]; then
      kill -KILL "$game"
      wait "$game" 2>/dev/null || true
    else
      sleep 1
      finish
    fi
    best=$(stored_best)
    score=$(replay_score "$store/last.replay")
    [ -n "$best" ] && [ "$best" = "$score" ] || fail "stored best '$best', the run scored '$score'"
    ;;
  shapes)
    # A landscape window gets bars at the sides; so does fullscreen on a landscape display.
    start --size 1280x720 --screenshot-after 200 "$out/window-1280x720.png"
    wait_end
    looks "$out/window-1280x720.png" 1280x720 sides
    start --fullscreen --screenshot-after 200 "$out/fullscreen.png"
    wait_end
    looks "$out/fullscreen.png" 1920x1080 sides
    # F11 in a window goes fullscreen.
    start --size 480x800 --screenshot-after 240 "$out/f11.png"
    sleep 2
    xdotool key --window "$window" F11
    wait_end
    looks "$out/f11.png" 1920x1080 sides
    # Alt+Enter toggles too: out of fullscreen, back to the window's own size.
    start --fullscreen --screenshot-after 300 "$out/alt-enter-from-fullscreen.png"
    sleep 2
    xdotool key --window "$window" alt+Return
    wait_end
    looks "$out/alt-enter-from-fullscreen.png" 480x800 none
    # A run resized to landscape and then to a tall narrow window: only the scale changes.
    start --size 480x800 --screenshot-after 840 "$out/resized-run.png"
    play
    xdotool windowsize "$window" 1000 600
    sleep 2
    xdotool windowsize "$window" 400 900
    wait_end
    looks "$out/resized-run.png" 400x900 ends
    # The run kept its screen through both resizes, so it plays back the same.
    [ -s "$store/last.replay" ] || fail "the resized run was not kept"
    "$program" --headless --replay "$store/last.replay" >/dev/null || fail "the resized run does not replay"
    ;;
  focus)
    # Minimising the window pauses the run: left alone, a run without taps ends within 17 s,
    # a paused one does not.
    start --size 480x800
    play
    xdotool windowminimize --sync "$window"
    sleep 0.5
    # Brought back as a player does (the window manager activates it); where the window
    # manager refuses that, mapped again, as its taskbar entry would.
    activated=0
    for _ in 1 2 3 4 5; do
      xdotool windowactivate --sync "$window" 2>"$work/activate.err" && { activated=1; break; }
      sleep 0.5
    done
    if [ "$activated" = 0 ]; then
      echo "note (focus): activating refused ($(tr '\n' ' ' <"$work/activate.err")); mapping the window again" >&2
      xdotool windowmap --sync "$window" || fail "the window could not be brought back"
    fi
    sleep 20
    [ ! -e "$store/last.replay" ] || fail "the run went on while the window was hidden"
    finish
    [ -s "$store/last.replay" ] || fail "the paused run was not kept when the window closed"
    ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "PASS ($case)"
