#!/usr/bin/env bash
# Regenerates the bundled sample reach, examples/reach.bed, from its fixed seed:
# 4,000 survey points along the cross-sections of a meandering channel with its
# banks and floodplain, breaklines along the toe and top of both banks, an
# exterior boundary loop and one island loop, and zoned roughness heights.
# The output is the same byte for byte on every run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

source scripts/configure.sh
configure . build -DCMAKE_BUILD_TYPE=Release -DVORN_WERROR=ON >/dev/null
cmake --build build --target vorn_make_reach -j "${VORN_JOBS:-2}"
build/bench/vorn_make_reach examples/reach.bed --points 4000 --seed 1
# The same survey as a point file (x y z per line), as surveys usually arrive.
tr -d '\r' < examples/reach.bed |
    awk '/no more nodes/ { exit } NF >= 5 { print $(NF-3), $(NF-2), $(NF-1) }' \
    > examples/reach_points.txt
