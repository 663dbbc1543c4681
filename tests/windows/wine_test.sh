#!/usr/bin/env bash
# The Windows build (scripts/windows) under Wine, against the native build.
#   wine_test.sh WINDOWS_OUT NATIVE_BUILD [driver|window|all]
# WINDOWS_OUT is build-windows/ (game/apps/*.exe, the Wine prefix goes in WINDOWS_OUT/wine),
# NATIVE_BUILD the native build folder (apps/twinstalks, assets/). Pictures and outputs go to
# WINDOWS_OUT/test-out/.
#   driver: twinstalks-driver.exe runs a seeded autoplay twice (equal each time, and equal to the
#           native build's, or the first line that differs is shown), a screenshot of the title
#           (equal to the native one's pixels within a small tolerance) and a store written by
#           one run and read back by the next, the generation before it kept beside it and
#           stale temporary files removed, and a second copy on a store the first holds
#           refused (exit 2)
#   window: TwinStalks.exe, unpacked from the zip, in a window on Xvfb takes a screenshot of the
#           title by itself, which must match the native headless one the same way, and keeps its
#           store in %APPDATA%
# Wine runs without a dialog: its own prefix, no Mono or Gecko installer, no debug output.
set -euo pipefail
out=$(cd "$1" && pwd) native=$(cd "$2" && pwd) what=${3:-all}
here=$(cd "$(dirname "$0")" && pwd)
wine=${TWINSTALKS_WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || { echo "wine_test: $wine not found (scripts/setup windows installs wine64)" >&2; exit 1; }
driver="$out/game/apps/twinstalks-driver.exe" game="$out/game/apps/TwinStalks.exe"
for f in "$driver" "$game" "$native/apps/twinstalks"; do
  [ -f "$f" ] || { echo "wine_test: $f is missing (scripts/windows, scripts/build)" >&2; exit 1; }
done
results="$out/test-out"
rm -rf "$results"
mkdir -p "$results"

export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  "${wine%64}server64" -k 2>/dev/null || wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Wine's desktop process, started by the first program, keeps the display it was started with:
# every Wine run here has the same Xvfb display, from the start.
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/setup windows installs it)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$results/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$results/display" ] && break; sleep 0.1; done
[ -s "$results/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$results/display")"
"${wine%64}server64" -k 2>/dev/null || true

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine_test: making the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1 || { echo "wine_test: wineboot -i failed" >&2; exit 1; }
fi

# A Linux path as the Windows programs see it (Wine's drive Z: is /).
winpath() { echo "Z:${1//\//\\}"; }
assets_win=$(winpath "$native/assets")

run_driver() {
  local stdout=$1; shift
  "$wine" "$driver" --assets "$assets_win" "$@" >"$stdout" 2>"$stdout.err" ||
    fail "twinstalks-driver.exe $* exited $? ($(head -c 2000 "$stdout.err"))"
}

# The first line two files differ in, for the report.
first_difference() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (open(p).read().split('\n') for p in sys.argv[1:3])
for i in range(max(len(a), len(b))):
    x = a[i] if i < len(a) else '(nothing)'
    y = b[i] if i < len(b) else '(nothing)'
    if x != y:
        print(f'line {i + 1}:\n  Windows: {x}\n  native:  {y}')
        break
PY
}

test_driver() {
  echo "== Windows driver: seeded autoplay"
  local runs=3 seed=5
  run_driver "$results/autoplay-1.txt" --autoplay "$runs" --seed "$seed"
  run_driver "$results/autoplay-2.txt" --autoplay "$runs" --seed "$seed"
  "$native/apps/twinstalks" --assets "$native/assets" --autoplay "$runs" --seed "$seed" >"$results/autoplay-native.txt"
  [ "$(wc -l <"$results/autoplay-1.txt")" -eq "$runs" ] || fail "the autoplay printed no line for each of $runs runs"
  cmp -s "$results/autoplay-1.txt" "$results/autoplay-2.txt" ||
    fail "two Windows runs of the same seed differ: $(first_difference "$results/autoplay-1.txt" "$results/autoplay-2.txt")"
  if cmp -s "$results/autoplay-1.txt" "$results/autoplay-native.txt"; then
    echo "the $runs runs equal across two Windows runs and equal to the native build's"
  else
    # Replays are only promised for the build that made them (README: Determinism); a
    # difference is reported, not failed.
    echo "note: the Windows build's runs differ from the native build's at"
    first_difference "$results/autoplay-1.txt" "$results/autoplay-native.txt"
  fi

  echo "== Windows driver: the title's picture"
  printf 'frames 2\nscreenshot %s\n' "$(winpath "$results/title-windows.png")" >"$results/title.txt"
  run_driver "$results/title.out" --headless --seed 1 --script "$(winpath "$results/title.txt")"
  printf 'frames 2\nscreenshot %s\n' "$results/title-native.png" |
    "$native/apps/twinstalks" --headless --seed 1 --assets "$native/assets" >/dev/null
  python3 "$here/compare_pictures.py" "$results/title-windows.png" "$results/title-native.png" ||
    fail "the Windows title differs from the native one"

  echo "== Windows driver: a store written and read back"
  local store="$results/store"
  mkdir -p "$store"
  printf 'frames 2\nstore set stats.runs 41\nstore set vorka_music_opt false\nframes 2\n' >"$results/store-write.txt"
  printf 'frames 2\ndump\n' >"$results/store-read.txt"
  run_driver "$results/store-write.out" --headless --store "$(winpath "$store")" --script "$(winpath "$results/store-write.txt")"
  run_driver "$results/store-read.out" --headless --store "$(winpath "$store")" --script "$(winpath "$results/store-read.txt")"
  grep -q '"stats.runs":41' "$results/store-read.out" || fail "the store did not keep stats.runs ($(head -c 600 "$results/store-read.out"))"
  grep -q '"vorka_music_opt":false' "$results/store-read.out" || fail "the store did not keep the music switch"
  echo "the store kept what the first run wrote"

  echo "== Windows driver: the previous generation, and what killed writers left"
  # What a writer killed mid-save leaves: temporary files of the old and the new naming and a
  # folder at such a name, beside a file of the user's and one that only looks like ours.
  printf 'left' >"$store/store.txt.tmp"
  printf 'left' >"$store/store.txt.tmp.Ab12Cd"
  mkdir "$store/last.replay.tmp.Zz99Yy"
  printf 'mine' >"$store/notes.txt"
  printf 'mine' >"$store/store.txt.tmp.notours"
  printf 'frames 2\nstore set stats.runs 42\nframes 2\n' >"$results/store-again.txt"
  run_driver "$results/store-again.out" --headless --store "$(winpath "$store")" --script "$(winpath "$results/store-again.txt")"
  grep -qx 'i stats.runs 42' "$store/store.txt" || fail "the newest save is not in store.txt ($(head -c 300 "$store/store.txt"))"
  [ -f "$store/store.txt.previous" ] || fail "no previous generation beside store.txt ($(ls "$store" | tr '\n' ' '))"
  grep -qx 'i stats.runs 41' "$store/store.txt.previous" ||
    fail "store.txt.previous is not the generation before ($(head -c 300 "$store/store.txt.previous"))"
  local left
  left=$(cd "$store" && ls -d ./*.tmp* 2>/dev/null | grep -vx './store.txt.tmp.notours' || true)
  [ -z "$left" ] || fail "temporary files were left in the store: $left"
  [ -f "$store/notes.txt" ] && [ -f "$store/store.txt.tmp.notours" ] || fail "files that were not temporaries of the store were removed"
  echo "store.txt holds the new save, store.txt.previous the one before; only the stale temporaries went"

  echo "== Windows driver: a second copy on the same store"
  # The first copy holds the store from before its first run until it ends; its first line of
  # output says it is running. It is stopped long before it could finish its runs.
  "$wine" "$driver" --assets "$assets_win" --store "$(winpath "$store")" --autoplay 100000 --seed 1 \
    >"$results/holder.out" 2>"$results/holder.err" &
  local holder=$! status=0
  pids+=("$holder")
  for _ in $(seq 1200); do
    [ -s "$results/holder.out" ] && break
    kill -0 "$holder" 2>/dev/null || fail "the first copy ended early ($(head -c 2000 "$results/holder.err"))"
    sleep 0.1
  done
  [ -s "$results/holder.out" ] || fail "the first copy printed no run in 120 s"
  "$wine" "$driver" --assets "$assets_win" --headless --store "$(winpath "$store")" \
    --script "$(winpath "$results/store-read.txt")" >"$results/second.out" 2>"$results/second.err" || status=$?
  [ "$status" -eq 2 ] || fail "a second copy on a held store exited $status, not 2 ($(head -c 2000 "$results/second.err"))"
  grep -q 'already open' "$results/second.err" || fail "the second copy did not say why ($(head -c 2000 "$results/second.err"))"
  kill -0 "$holder" 2>/dev/null || fail "the first copy ended while the second one ran"
  # A copy that is killed leaves no lock behind: the next one starts (once Wine has seen the
  # first one go).
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  for _ in $(seq 120); do
    status=0
    "$wine" "$driver" --assets "$assets_win" --headless --store "$(winpath "$store")" \
      --script "$(winpath "$results/store-read.txt")" >"$results/after.out" 2>"$results/after.err" || status=$?
    [ "$status" -ne 2 ] && break
    sleep 0.5
  done
  [ "$status" -eq 0 ] || fail "after the first copy was killed the next one exited $status ($(head -c 2000 "$results/after.err"))"
  echo "the second copy exited 2 while the first held the store; after the first was killed the next one ran"
}

test_window() {
  echo "== Windows program in a window (Xvfb): the title"
  # The window draws with SDL's software renderer, as the native screenshots do, and plays
  # into no sound card.
  # The zip as a player unpacks it: the program finds its assets beside itself.
  local zip appdata
  zip=$(ls "$out"/TwinStalks-*-windows-x86_64.zip 2>/dev/null | head -1)
  [ -n "$zip" ] || fail "no zip in $out (scripts/windows makes it)"
  (cd "$results" && unzip -q "$zip") || fail "$zip does not unpack"
  SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    timeout 120 "$wine" "$results/TwinStalks/TwinStalks.exe" --seed 1 --attract 0 --size 480x800 \
    --screenshot-after 30 "$(winpath "$results/window-windows.png")" >"$results/window.out" 2>&1 ||
    fail "TwinStalks.exe exited $? ($(head -c 2000 "$results/window.out"))"
  [ -f "$results/window-windows.png" ] || fail "TwinStalks.exe saved no screenshot"
  printf 'frames 30\nscreenshot %s\n' "$results/window-native.png" |
    "$native/apps/twinstalks" --headless --seed 1 --assets "$native/assets" >/dev/null
  python3 "$here/compare_pictures.py" "$results/window-windows.png" "$results/window-native.png" 8 0.01 ||
    fail "the window's title differs from the native one"
  # The store went where Windows keeps a program's data.
  appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -path '*/AppData/Roaming/TwinStalks' -type d | head -1)
  [ -n "$appdata" ] || fail "no TwinStalks folder in the application data folder"
  echo "the window's title matches; the store is in ${appdata#"$WINEPREFIX/"}"
}

case "$what" in
  driver) test_driver ;;
  window) test_window ;;
  all) test_driver; test_window ;;
  *) echo "wine_test: unknown part '$what' (driver, window or all)" >&2; exit 2 ;;
esac
echo "wine_test: passed ($what)"
