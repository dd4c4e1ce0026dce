#!/usr/bin/env bash
# Installs from Debian's packages, as root or through sudo, what is missing:
#   install-deps.sh          what building and running the program need (scripts/run.sh)
#   install-deps.sh --tests  that and what the tests need as well (scripts/test.sh)
set -euo pipefail

# Building and running: Qt for the window, libvips for the web-ready copies, Exiv2 for the
# pictures' metadata, FFmpeg's libraries for the clips, CLI11 for the batch command, uriparser
# for the gallery's web address, kainjow's mustache for the themes' templates; xdg-utils
# opens the finished gallery.
build_packages=(
    build-essential cmake pkg-config ccache
    libcli11-dev liburiparser-dev libkainjow-mustache-dev
    qt6-base-dev qt6-qpa-plugins
    libvips-dev
    libexiv2-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    xdg-utils
)

# Testing: the test frameworks; the ffmpeg program makes the test clips; chromium reads the generated pages in the end-to-end tests;
# clang with its runtimes builds the fuzz targets; the page checks run on Java and node; the
# package check builds the .deb and runs Debian's own checkers over it.
test_packages=(
    libgtest-dev libgmock-dev
    exiv2 ffmpeg
    chromium
    clang libclang-rt-14-dev llvm
    default-jre-headless imagemagick python3
    dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
)

packages=("${build_packages[@]}")
if [ "${1:-}" = --tests ]; then
    packages+=("${test_packages[@]}")
    # The page checks run their pinned npm tools with node; Debian's nodejs serves where the
    # machine has none of its own.
    if ! command -v node >/dev/null; then
        packages+=(nodejs npm)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
