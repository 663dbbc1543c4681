#!/usr/bin/env bash
# The desktop program in a real X window (Xvfb with the openbox window manager, which does what a
# desktop's does with fullscreen, minimising and focus), driven with xdotool as a player would.
#   window_test.sh PROGRAM OUT CASE
# CASE: close-mid-run | close-at-game-over | kill-after-game-over | shapes | focus | save-fails
# Screenshots go to OUT. Each case costs 10-25 s of wall time on an idle machine, most of it the
# game's own pace; on a loaded one the waits stretch (each up to TWINSTALKS_TEST_DEADLINE s).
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
for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL ($case): Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
# In the sanitizer build: the system's GL driver is unloaded before the leak check, so its
# allocations can be neither named nor suppressed; the game's own leaks are checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The window manager, up and managing before any window opens: it announces itself before it
# lists what it supports, and both a moment before it manages windows (a window mapped in
# between stays unmanaged: no fullscreen, no focus; on a loaded machine activating one is refused
# until _NET_ACTIVE_WINDOW is listed). One that does not come up (it can exit at once on a loaded
# machine) is started again.
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
for attempt in 1 2 3; do
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  for _ in $(seq 1200); do
    wm_ready && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  wm_ready && kill -0 "$wm" 2>/dev/null && break
  echo "note ($case): openbox did not come up (attempt $attempt: $(tr '\n' ' ' <"$work/openbox.log"))" >&2
done
wm_ready && kill -0 "$wm" 2>/dev/null || { echo "FAIL ($case): the window manager did not start" >&2; exit 1; }
sleep 1
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL ($case): $*" >&2; exit 1; }
store="$work/store"

# The program reports what it shows (apps/driver/WindowWatch.h): its steps of game time and
# scene stack in $watch/status, its last drawn picture in $watch/picture.png. Every wait below
# waits for that state, with a deadline generous enough for a loaded machine, never for a time.
watch="$work/watch"
mkdir -p "$watch"
export TWINSTALKS_WATCH="$watch"
DEADLINE=${TWINSTALKS_TEST_DEADLINE:-600}  # seconds, for any one wait

frames() { sed -n 's/^frames //p' "$watch/status" 2>/dev/null || true; }
scenes() { sed -n 's/^scenes //p' "$watch/status" 2>/dev/null || true; }
# wait_until WHAT COMMAND...: until COMMAND succeeds; fails naming WHAT at the deadline.
wait_until() {
  local what=$1 end=$((SECONDS + DEADLINE))
  shift
  until "$@"; do
    kill -0 "$game" 2>/dev/null || fail "the program ended while waiting for $what ($(cat "$work/stderr"))"
    [ "$SECONDS" -lt "$end" ] || fail "waited ${DEADLINE}s for $what (status: $(tr '\n' ' ' <"$watch/status" 2>/dev/null))"
    sleep 0.1
  done
}
frames_reached() { local f; f=$(frames); [ -n "$f" ] && [ "$f" -ge "$1" ]; }
wait_frames() { wait_until "frame $1 of game time" frames_reached "$1"; }
scenes_are() { [ "$(scenes)" = "$1" ]; }
# picture_is SIZE BARS [COPY]: the last picture has that size, its bars and a picture inside.
picture_is() {
  [ -s "$watch/picture.png" ] || return 1
  cp "$watch/picture.png" "$work/candidate.png" 2>/dev/null || return 1
  python3 "$here/picture_check.py" "$work/candidate.png" "$1" "$2" 2>"$work/picture.err" || return 1
  [ -z "${3:-}" ] || cp "$work/candidate.png" "$out/$3"
}
wait_picture() { wait_until "a $1 picture with bars at the $2 ($(cat "$work/picture.err" 2>/dev/null))" picture_is "$@"; }
# act_until SCENES ACTION...: does ACTION, again after each 150 frames of game time in which the
# scene stack has not become SCENES (an input the screen did not take yet is lost, not queued).
act_until() {
  local want=$1 end=$((SECONDS + DEADLINE)) since
  shift
  while ! scenes_are "$want"; do
    [ "$SECONDS" -lt "$end" ] || fail "the scenes never became $want (they are $(scenes))"
    "$@"
    since=$(frames)
    until scenes_are "$want" || frames_reached $((since + 150)); do
      kill -0 "$game" 2>/dev/null || fail "the program ended while waiting for $want"
      [ "$SECONDS" -lt "$end" ] || break
      sleep 0.1
    done
  done
}

# Starts the program; sets $game (its pid) and $window.
start() {
  rm -f "$watch/status" "$watch/picture.png"
  "$program" --store "$store" --seed 3 --attract 0 "$@" >"$work/stdout" 2>"$work/stderr" &
  game=$!
  pids+=("$game")
  # Frames running means the window and its renderer are set up. SDL may have replaced its
  # first X window while it did so: the window is the one left on the screen once the other
  # has gone (a loaded X server lists both for a while).
  wait_frames 1
  window=
  local end=$((SECONDS + DEADLINE)) found
  while :; do
    found=$(xdotool search --onlyvisible --name '^Twin Stalks$' 2>/dev/null || true)
    [ "$(printf '%s' "$found" | grep -c .)" = 1 ] && { window=$found; break; }
    [ "$SECONDS" -lt "$end" ] || fail "not one window titled 'Twin Stalks' on the screen but: '$found' ($(cat "$work/stderr"))"
    sleep 0.1
  done
  # Managed by the window manager (which then applies fullscreen, focus and minimising).
  until xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state'; do
    kill -0 "$wm" 2>/dev/null || fail "the window manager is gone ($(tr '\n' ' ' <"$work/openbox.log"))"
    [ "$SECONDS" -lt "$end" ] || fail "the window manager never took the window"
    sleep 0.1
  done
}
# A click at design units (y up) in a 480x800 window.
click() { xdotool mousemove --window "$window" "$1" $((800 - $2)) click 1; }
# From the title screen into a run (the first run shows the help page; a tap closes it).
play() {
  wait_frames 300  # the title screen's entrance, in game time
  act_until "GameScene,HelpScene" click 408 105
  wait_frames $(( $(frames) + 60 ))  # the help page's entrance
  act_until "GameScene" click 240 400
}
stored_best() { sed -n 's/^i high_score \(-\{0,1\}[0-9]*\)$/\1/p' "$store/store.txt" 2>/dev/null || true; }
replay_score() {
  "$program" --headless --replay "$1" | sed -n 's/.*"score":\([0-9]*\).*/\1/p' | head -1
}
# The run kept as a replay plays back to the end it was recorded with (the state hash too).
replays() {
  "$program" --headless --replay "$1" >"$work/replay.out" 2>&1 ||
    fail "$1 does not replay as recorded: $(cat "$work/replay.out")"
}
has_file() { [ -s "$1" ]; }
wait_for_file() { wait_until "$1" has_file "$1"; }
finish() {  # the window closes as the close button closes it: SDL's quit event
  kill -TERM "$game"
  timeout "$DEADLINE" tail --pid="$game" -f /dev/null || fail "the program did not quit"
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
    wait_frames $(( $(frames) + 180 ))
    scenes_are GameScene || fail "the run is not on the screen ($(scenes))"
    finish
    best=$(stored_best)
    [ -n "$best" ] && [ "$best" -gt 0 ] || fail "no best score stored after closing mid-run (store: $(cat "$store/store.txt" 2>/dev/null))"
    [ -s "$store/last.replay" ] || fail "the run left no last.replay"
    [ "$(replay_score "$store/last.replay")" = "$best" ] || fail "the stored best $best is not the closed run's score"
    replays "$store/last.replay"
    ;;
  close-at-game-over|kill-after-game-over)
    start --size 480x800
    play
    wait_for_file "$store/last.replay"   # written the moment the run ends
    if [ "$case" = kill-after-game-over ]; then
      kill -KILL "$game"
      wait "$game" 2>/dev/null || true
    else
      finish
    fi
    best=$(stored_best)
    score=$(replay_score "$store/last.replay")
    [ -n "$best" ] && [ "$best" = "$score" ] || fail "stored best '$best', the run scored '$score'"
    replays "$store/last.replay"
    ;;
  shapes)
    # A landscape window gets bars at the sides; so does fullscreen on a landscape display.
    start --size 1280x720
    wait_picture 1280x720 sides window-1280x720.png
    finish
    start --fullscreen
    wait_picture 1920x1080 sides fullscreen.png
    finish
    # F11 in a window goes fullscreen.
    start --size 480x800
    wait_picture 480x800 none
    xdotool key --window "$window" F11
    wait_picture 1920x1080 sides f11.png
    finish
    # Alt+Enter toggles too: out of fullscreen, back to the window's own size.
    start --fullscreen
    wait_picture 1920x1080 sides
    xdotool key --window "$window" alt+Return
    wait_picture 480x800 none alt-enter-from-fullscreen.png
    finish
    # A run resized to landscape and then to a tall narrow window: only the scale changes.
    start --size 480x800
    play
    xdotool windowsize "$window" 1000 600
    wait_picture 1000x600 sides
    xdotool windowsize "$window" 400 900
    wait_picture 400x900 ends resized-run.png
    finish
    # The run kept its screen through both resizes, so it plays back the same.
    [ -s "$store/last.replay" ] || fail "the resized run was not kept"
    replays "$store/last.replay"
    ;;
  focus)
    # Minimising the window pauses the run: left alone, a run without taps ends within 17 s
    # of game time, a paused one does not.
    start --size 480x800
    play
    xdotool windowminimize --sync "$window"
    minimised=$(frames)
    paused() {
      scenes_are "GameScene,PauseScene" && return 0
      ! frames_reached $((minimised + 600)) ||
        fail "10 s of game time after minimising the window the run is not paused (scenes $(scenes); windows: $(xdotool search --name '^Twin Stalks$' 2>/dev/null | tr '\n' ' '), ours $window)"
      return 1
    }
    wait_until "the run paused" paused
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
    wait_frames $(( $(frames) + 1200 ))  # 20 s of game time
    [ ! -e "$store/last.replay" ] || fail "the run went on while the window was hidden"
    scenes_are "GameScene,PauseScene" || fail "the pause went away by itself ($(scenes))"
    finish
    [ -s "$store/last.replay" ] || fail "the paused run was not kept when the window closed"
    replays "$store/last.replay"
    ;;
  save-fails)
    # A store that can never be written (a file where its folder should be): the run is left
    # by closing the window, and the program names the store and the reason, and exits 1.
    store="$work/not-a-folder"
    echo x >"$store"
    start --size 480x800
    play
    kill -TERM "$game"
    timeout "$DEADLINE" tail --pid="$game" -f /dev/null || fail "the program did not quit"
    status=0
    wait "$game" || status=$?
    [ "$status" = 1 ] || fail "exit status $status after the last save failed, 1 expected ($(cat "$work/stderr"))"
    grep -q "could not be saved to '$store/store.txt'" "$work/stderr" ||
      fail "the failed save does not name the store: $(cat "$work/stderr")"
    ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "PASS ($case)"
