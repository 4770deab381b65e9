#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Fast when everything is already there: apt is only called for missing packages.
set -euo pipefail

packages=(
    build-essential
    g++
    cmake
    ninja-build
    ccache
    pkg-config
    libgtest-dev
    libgmock-dev
    googletest
    libbenchmark-dev
    libcli11-dev
    libcgal-dev
    libboost-dev
    libboost-graph-dev
    libgmp-dev
    libmpfr-dev
    clang-14
    libclang-rt-14-dev
    qt6-base-dev
    qt6-svg-dev
    libemf-dev
    libtiff-dev
    libgeotiff-dev
    geotiff-bin
    gdal-bin
    libgdal-dev
    libproj-dev
    librsvg2-bin
    python3-qgis
    fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all ${#packages[@]} packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
