#!/usr/bin/env bash
# Builds the `vorn` command line (Release) and runs the mesh generator's whole
# job on the bundled sample reach: from the bed file with its boundary loops to
# a flow model input file, writing into out/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

source scripts/configure.sh
# Same options as scripts/test.sh, so the two share one build folder.
configure . build -DCMAKE_BUILD_TYPE=Release -DVORN_WERROR=ON >/dev/null
cmake --build build --target vorn -j "${VORN_JOBS:-2}"

vorn=build/apps/vorn/vorn
sample=examples/reach.bed
mkdir -p out
run() {
    echo
    echo "== vorn $*"
    "$vorn" "$@"
}
run info "$sample"
# Inflow of 50 m3/s across the upstream end, a stage of 148.5 m at the
# downstream end (the two rectangles hold the ends of the exterior loop).
run mesh "$sample" --boundary-spacing 20 --fill 15 --smooth 2 \
    --inflow 499899,4999949,500107,5000061=50 \
    --outflow 500805,5000514,501011,5000640=148.5 \
    --estimate 149 --msh out/reach.msh -o out/reach.mvl
run info out/reach.mvl
run triangulate "$sample" --boundary -o out/reach.2dm
run contours "$sample" --interval 0.5 -o out/reach_contours.geojson
# The mesh generator's picture of the new mesh over the bed, shaded by bed
# elevation, with its legend; and the bed editor's, with contours and annotation.
run render "$sample" --mesh out/reach.msh -o out/reach_mesh.png --size 1200x900 \
    --colour bed --layers legend,axes,qi
run render "$sample" -o out/reach_bed.png --size 1200x900 --colour 1 --contours 1,0.5 \
    --layers triangulation,axes,legend,scale,title --title "Sample reach" --world-file
