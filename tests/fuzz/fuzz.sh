#!/usr/bin/env bash
# Runs the fuzz harnesses over their seeds and regression inputs.
#
#   tests/fuzz/fuzz.sh replay NAME          every seed and every regression input once
#   tests/fuzz/fuzz.sh run NAME SECONDS     fuzz for SECONDS; new inputs stay in the work folder
#
# NAME is atlas, font, store, replay, script or all. Options (after the arguments):
#   --build DIR      the build folder holding the harnesses and the built assets (default: build)
#   --assets DIR     the built assets, seeds for the atlas and font harnesses (default: DIR/assets)
#   --testdata DIR   the shared sample files, more seeds (default: ../shared/testdata)
#   --jobs N         fuzz in N processes at once (run only; default 1)
# Memory and time are bounded (-rss_limit_mb=512 -timeout=5): an input that allocates more or
# takes longer counts as a crash. A crash leaves its input in the work folder; the message says
# where, and how to keep it as a regression case.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
all_names=(atlas font store replay script)

usage() {
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || usage
mode=$1 name=$2
shift 2
seconds=0
if [ "$mode" = run ]; then
    [ $# -ge 1 ] || usage
    seconds=$1
    shift
    [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number, not '$seconds'" >&2; exit 2; }
elif [ "$mode" != replay ]; then
    usage
fi

build=$root/build assets="" testdata=$root/../shared/testdata jobs=1
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2 ;;
        --assets) assets=$2 ;;
        --testdata) testdata=$2 ;;
        --jobs) jobs=$2 ;;
        *) echo "fuzz: unknown option '$1'" >&2; usage ;;
    esac
    shift 2
done
[ -n "$assets" ] || assets=$build/assets

# Shipped assets and sample files of the kind the harness reads.
seed_patterns() {
    case $1 in
        atlas) echo '*.plist' ;;
        font) echo '*.fnt' ;;
        *) echo '' ;;
    esac
}

fuzz_one() {
    local name=$1
    local binary=$build/tests/fuzz/harness/${name}_fuzzer
    if [ ! -x "$binary" ]; then
        echo "fuzz: $binary is missing; build it with: cmake --build $build --target fuzz_harnesses" >&2
        return 1
    fi
    local work=$build/tests/fuzz/work/$name
    local seeds=$work/$mode-seeds artifacts=$work/$mode-crashes
    rm -rf "$seeds" "$artifacts"
    mkdir -p "$seeds" "$artifacts" "$work/corpus"

    local pattern
    pattern=$(seed_patterns "$name")
    if [ -n "$pattern" ]; then
        for folder in "$assets" "$testdata"; do
            if [ -d "$folder" ]; then
                find "$folder" -type f -name "$pattern" -exec cp --no-preserve=mode -t "$seeds" {} +
            else
                echo "fuzz: note: $folder is not there; its files are not used as seeds" >&2
            fi
        done
    fi

    local options=(-rss_limit_mb=512 -timeout=5 -artifact_prefix="$artifacts/" -print_final_stats=1)
    [ -f "$here/dicts/$name.dict" ] && options+=(-dict="$here/dicts/$name.dict")
    local folders=("$seeds")
    for folder in "$here/seeds/$name" "$here/regressions/$name"; do
        if [ -d "$folder" ]; then folders+=("$folder"); fi
    done
    local log=$work/$mode.log status=0
    if [ "$mode" = replay ]; then
        # File by file: a corpus folder would cut inputs to the largest seed or 1 MB.
        local inputs_list=()
        while IFS= read -r -d '' input; do inputs_list+=("$input"); done \
            < <(find "${folders[@]}" -type f -print0 | sort -z)
        "$binary" "${options[@]}" "${inputs_list[@]}" >"$log" 2>&1 || status=$?
    elif [ "$jobs" -gt 1 ]; then
        # Each process logs to work/fuzz-N.log; the first one echoes them all when they end.
        rm -f "$work"/fuzz-*.log
        (cd "$work" && "$binary" "${options[@]}" -max_total_time="$seconds" -jobs="$jobs" \
            -workers="$jobs" "$work/corpus" "${folders[@]}") >"$log" 2>&1 || status=$?
    else
        "$binary" "${options[@]}" -max_total_time="$seconds" "$work/corpus" "${folders[@]}" \
            >"$log" 2>&1 || status=$?
    fi

    local inputs runs
    inputs=$(find "${folders[@]}" -type f | wc -l)
    runs=$(grep -h '^stat::number_of_executed_units:' "$log" | awk '{s += $2} END {print s + 0}')
    if [ $status -ne 0 ] || ls "$artifacts"/* >/dev/null 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz $name: FAILED ($mode; the whole log is $log)." >&2
        if [ "$mode" = replay ]; then
            echo "fuzz $name: the failing input is $(grep '^Running: ' "$log" | tail -n 1 | cut -c10-)" >&2
        fi
        for input in "$artifacts"/*; do
            [ -e "$input" ] || continue
            echo "fuzz $name: the input is $input; keep it as a regression case:" >&2
            echo "    cp '$input' $here/regressions/$name/<what-it-does>" >&2
        done
        return 1
    fi
    if [ "$mode" = replay ]; then
        echo "fuzz $name: $inputs seed and regression inputs replayed, none failed"
    else
        echo "fuzz $name: $runs runs in $seconds s, no crash (corpus: $work/corpus)"
    fi
}

names=("$name")
[ "$name" = all ] && names=("${all_names[@]}")
failed=0
for n in "${names[@]}"; do
    case " ${all_names[*]} " in
        *" $n "*) ;;
        *) echo "fuzz: unknown harness '$n' (one of: ${all_names[*]} all)" >&2; exit 2 ;;
    esac
    fuzz_one "$n" || failed=1
done
exit $failed
