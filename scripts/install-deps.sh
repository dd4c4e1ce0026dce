#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, as root or through sudo.
# chromium reads the generated pages in the end-to-end tests; clang with its runtimes builds
# the fuzz targets; libvips makes the web-ready copies.
set -euo pipefail

packages=(
    build-essential cmake
    libcli11-dev libgtest-dev libgmock-dev
    qt6-base-dev
    libvips-dev libexiv2-dev exiv2
    chromium
    clang libclang-rt-14-dev llvm
    default-jre-headless imagemagick python3
)
# The page checks run their pinned npm tools with node; Debian's nodejs serves where the
# machine has none of its own.
if ! command -v node >/dev/null; then
    packages+=(nodejs npm)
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
