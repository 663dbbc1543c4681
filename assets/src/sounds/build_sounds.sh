#!/bin/sh
# Renders every sound recipe (*.txt next to this script) with the synthesiser and encodes it
# to MP3.  Usage: build_sounds.sh SYNTH_BIN OUTDIR
#
# LAME runs at fixed settings (constant 128 kbit/s, fixed quality, no ReplayGain scan, no ID3
# tags), so the same WAV always gives the same bytes.  Its Info tag is kept on purpose: it
# records the encoder delay and padding, which lets the decoder trim them and play the music
# loop without a gap at the seam.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 SYNTH_BIN OUTDIR" >&2
    exit 2
fi
synth=$1
outdir=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -x "$synth" ]; then
    echo "build_sounds.sh: synthesiser '$synth' is missing or not executable" >&2
    exit 1
fi
if ! command -v lame >/dev/null 2>&1; then
    echo "build_sounds.sh: 'lame' is not installed (Debian package: lame)" >&2
    exit 1
fi

mkdir -p "$outdir"
work=$(mktemp -d "${TMPDIR:-/tmp}/twinstalks-sounds.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

count=0
for recipe in $(LC_ALL=C ls "$here"/*.txt); do
    name=$(basename "$recipe" .txt)
    wav="$work/$name.wav"
    if ! "$synth" "$recipe" "$wav"; then
        echo "build_sounds.sh: rendering $recipe failed" >&2
        exit 1
    fi
    if ! lame --silent --noreplaygain --cbr -b 128 -q 2 "$wav" "$work/$name.mp3"; then
        echo "build_sounds.sh: lame could not encode $wav" >&2
        exit 1
    fi
    mv "$work/$name.mp3" "$outdir/$name.mp3"
    count=$((count + 1))
done

if [ "$count" -eq 0 ]; then
    echo "build_sounds.sh: no recipes found in $here" >&2
    exit 1
fi
