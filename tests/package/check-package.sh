#!/usr/bin/env bash
# check-package.sh BUILD_DIR WORK_DIR: builds the Debian package from the build, unpacks it
# into a temporary root, runs the unpacked program as a user would, and has Debian's own
# checkers read the package and what it installs.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/cpack/vistrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/cpack")"

step "dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# From dpkg-shlibdeps: the C library, Qt for the window, libvips for the web-ready copies;
# and the platform plugins the window needs to show at all.
for library in libc6 libstdc++6 libqt6widgets6 libvips42 qt6-qpa-plugins; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
        fail "$library is not among the dependencies"
done

step "dpkg -x"
root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/vistrel usr/share/vistrel/image2.jpg "usr/share/vistrel/sample images" \
    usr/share/applications/org.vistrel.Vistrel.desktop \
    usr/share/metainfo/org.vistrel.Vistrel.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.vistrel.Vistrel.svg \
    usr/share/icons/hicolor/48x48/apps/org.vistrel.Vistrel.png \
    usr/share/icons/hicolor/256x256/apps/org.vistrel.Vistrel.png \
    usr/share/man/man1/vistrel.1.gz usr/share/bash-completion/completions/vistrel \
    usr/share/doc/vistrel/copyright usr/share/doc/vistrel/changelog.gz; do
    [ -e "$root/$file" ] || fail "the package has no $file"
done
modules=$(find "$root/usr/lib" -name vistrel_window.so -printf '%h\n')
[ -n "$modules" ] && [ -f "$modules/vistrel_pictures.so" ] &&
    [ -f "$modules/vistrel_metadata.so" ] && [ -f "$modules/vistrel_video.so" ] ||
    fail "the modules are not together in the library folder"

step "the unpacked program"
vistrel="$root/usr/bin/vistrel"
find "$root" -printf '%p %s %T@\n' | sort >"$work/root-before.txt"
home="$work/home"
mkdir -p "$home"
run() { env -u XDG_CONFIG_HOME HOME="$home" "$vistrel" "$@"; }
run --version | grep -qx "vistrel $version" || fail "--version does not say $version"
run generate --dest "$work/site" >"$work/site.log" 2>&1 || { cat "$work/site.log"; fail "generate"; }
for page in test0.htm test1.htm test0001.jpg test.pdx homebutt.gif; do
    [ -f "$work/site/$page" ] || fail "generate made no $page from the shipped samples"
done
# The picture maker module comes from the library folder.
run generate --dest "$work/web-site" --web-ready >"$work/web.log" 2>&1 ||
    { cat "$work/web.log"; fail "generate --web-ready"; }
[ -n "$(ls "$work/web-site/thumbs")" ] || fail "the web-ready run made no thumbnails"
# So does the metadata reader, which captions and dates from the pictures need.
run generate --dest "$work/meta-site" --captions metadata --order date >"$work/meta.log" 2>&1 ||
    { cat "$work/meta.log"; fail "generate --captions metadata --order date"; }
[ -f "$work/meta-site/test1.htm" ] || fail "the metadata run made no gallery page"
# Installed, the default destination is in the user's pictures folder.
run generate >"$work/default.log" 2>&1 || { cat "$work/default.log"; fail "generate (defaults)"; }
[ -f "$home/Pictures/Vistrel/test0.htm" ] ||
    fail "the default destination is not ~/Pictures/Vistrel: $(cat "$work/default.log")"
# The window module loads and the window runs until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen HOME="$home" timeout 5 "$vistrel" >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log"; fail "the window did not stay open ($status)"; }
find "$root" -printf '%p %s %T@\n' | sort >"$work/root-after.txt"
diff "$work/root-before.txt" "$work/root-after.txt" || fail "the program wrote into its own files"

step "version"
# Written by hand beside the code, so a new version must reach each of them. (Read whole:
# a reader that stops early would break the pipe.)
changelog=$(zcat "$root/usr/share/doc/vistrel/changelog.gz")
[[ $changelog == "vistrel ($version) "* ]] || fail "the changelog's latest entry is not $version"
manpage=$(zcat "$root/usr/share/man/man1/vistrel.1.gz")
[[ $manpage == *"\"Vistrel $version\""* ]] || fail "the manual page is not of version $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.vistrel.Vistrel.metainfo.xml" ||
    fail "the AppStream data has no release $version"

step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.vistrel.Vistrel.desktop"

# The menu finds the icon by the entry's name for it, at each size in its folder.
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/org.vistrel.Vistrel.desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 48 256; do
    kind=$(file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png")
    [[ $kind == "PNG image data, $size x $size"* ]] || fail "no $size px icon $icon: $kind"
done

step "appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vistrel.Vistrel.metainfo.xml"

step "man --warnings"
LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/vistrel.1.gz" >/dev/null 2>"$work/man.log"
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "the manual page has warnings"; }
# Every option a command's --help lists is described.
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man1/vistrel.1.gz" 2>/dev/null)
for command in generate regenerate; do
    for option in $(run "$command" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
        grep -q -- "$option" <<<"$manual" || fail "the manual page does not describe $option"
    done
done

step "lintian"
lintian --fail-on error "$deb" 2>&1 | tee "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"

echo "package checks passed: $deb"
