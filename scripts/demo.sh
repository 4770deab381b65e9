#!/usr/bin/env bash
# Builds the `vorn` command line (Release) and runs it on the bundled sample
# reach: what the file holds, the bed editor's triangulation with breaklines and
# boundary loops (written as a 2DM mesh and as a bed file), and contours.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

generator=()
if [[ ! -f build/CMakeCache.txt ]] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# Same options as scripts/test.sh, so the two share one build folder.
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVORN_WERROR=ON >/dev/null
cmake --build build --target vorn -j "${VORN_JOBS:-2}"

vorn=build/apps/vorn/vorn
sample=examples/reach.bed
out=build/demo
mkdir -p "$out"
run() {
    echo
    echo "== vorn $*"
    "$vorn" "$@"
}
run info "$sample"
run triangulate "$sample" --boundary --seed 1 -o "$out/reach.2dm"
run triangulate "$sample" --boundary --seed 1 -o "$out/reach_triangulated.bed"
run contours "$sample" --interval 0.5 -o "$out/reach_contours.geojson"
echo
echo "== $out/reach.2dm: $(grep -c '^E3T' "$out/reach.2dm") active triangles, $(grep -c '^ND' "$out/reach.2dm") nodes"
