#!/usr/bin/env bash
# Builds the `vorn` command line (Release) and triangulates the bundled sample
# reach, writing the triangulation as a 2DM mesh beside the build.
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

sample=examples/reach_survey.xyz
mesh=build/demo/reach_survey.2dm
mkdir -p build/demo
echo
echo "== vorn triangulate $sample -o $mesh"
build/apps/vorn/vorn triangulate "$sample" -o "$mesh" --seed 1
echo
echo "== $mesh: $(wc -c <"$mesh") bytes, $(grep -c '^E3T' "$mesh") triangles, $(grep -c '^ND' "$mesh") nodes"
