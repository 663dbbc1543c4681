#!/usr/bin/env bash
# `cmake --install` into a staging folder, then the installed program plays headless from its
# installed assets: the usual places (FHS, XDG), and the program finds its assets there rather
# than in the build folder.   install_test.sh BUILD_DIR
# Then the Debian package is made and looked into. About 5 s.
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
for file in games/twinstalks share/twinstalks/assets/ui.plist share/twinstalks/assets/jump.mp3 \
            share/twinstalks/assets/lang_de.txt share/applications/twinstalks.desktop \
            share/icons/hicolor/scalable/apps/twinstalks.svg share/man/man6/twinstalks.6.gz \
            share/doc/twinstalks/README.md share/doc/twinstalks/copyright share/doc/twinstalks/changelog.gz; do
  [ -s "$stage/usr/$file" ] || fail "the install has no $file"
done
for size in 16 32 48 64 128 256; do
  icon="$stage/usr/share/icons/hicolor/${size}x${size}/apps/twinstalks.png"
  [ -s "$icon" ] || fail "the install has no ${size}x${size} icon"
  [ "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is not ${size}x${size}"
done
# The manual page reads without a complaint from man's formatter.
if command -v groff >/dev/null; then
  warnings=$(zcat "$stage/usr/share/man/man6/twinstalks.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
fi
grep -q '^Exec=twinstalks$' "$stage/usr/share/applications/twinstalks.desktop" || fail "the desktop entry does not start twinstalks"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/twinstalks.desktop" || fail "the desktop entry is not valid"
fi

# Played from the staging folder, with the build folder's assets out of reach.
program="$stage/usr/games/twinstalks"
out=$(printf 'frames 240\npress play\nframes 30\ndump\n' | env -u DISPLAY "$program" --headless --seed 1) ||
  fail "the installed program did not play"
case $out in *'"GameScene"'*) ;; *) fail "the installed program did not reach a run: $out" ;; esac

# It reads the installed assets: without one of them it names the installed folder.
rm "$stage/usr/share/twinstalks/assets/ui.plist"
if err=$(printf 'frames 1\n' | "$program" --headless 2>&1); then fail "it started without ui.plist"; fi
case $err in *"$stage/usr/share/twinstalks/assets"*install*again*) ;; *) fail "unexpected complaint: $err" ;; esac
# The Debian package holds the same files under /usr and depends on the libraries it links.
if command -v dpkg-deb >/dev/null; then
  (cd "$stage" && TWINSTALKS_MAINTAINER="Twin Stalks tests <tests@twinstalks.invalid>" \
     cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/package" >/dev/null 2>&1) ||
    fail "cpack failed"
  deb=$(ls "$stage"/package/twinstalks_*.deb) || fail "no .deb was made"
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/games/twinstalks ./usr/share/twinstalks/assets/ui.plist ./usr/share/applications/twinstalks.desktop \
              ./usr/share/doc/twinstalks/copyright ./usr/share/man/man6/twinstalks.6.gz; do
    grep -q " $file\$" <<<"$contents" || fail "the package has no $file"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library ($depends)"
  done
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "Twin Stalks tests <tests@twinstalks.invalid>" ] ||
    fail "the package's maintainer is not the one set: $(dpkg-deb -f "$deb" Maintainer)"
  # Without a maintainer it is not made at all.
  if (cd "$stage" && env -u TWINSTALKS_MAINTAINER -u DEBFULLNAME -u DEBEMAIL \
        cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/package2" >/dev/null 2>&1); then
    fail "cpack made a package without a maintainer"
  fi
fi
echo PASS
