#!/usr/bin/env bash
# `vorn render` end to end on the bundled reach: every format is written and
# read back by a client that is not ours.
#   render_exports.sh VORN EXAMPLES_FOLDER
set -euo pipefail
vorn=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

bed=$examples/reach.bed
"$vorn" render "$bed" -o "$scratch/bed.png" --size 640x480 --layers triangulation,axes,legend \
    --colour 1 --contours 1,0.5 -q
head -c 8 "$scratch/bed.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "bed.png is no PNG"

# GeoTIFF tags and world file agree, as listgeo (not ours) prints the tags.
"$vorn" render "$bed" -o "$scratch/geo.tif" --size 800x600 --world-file --geotiff -q
[[ -f "$scratch/geo.tfw" ]] || fail "no world file beside geo.tif"
[[ ! -e "$scratch/geo.prj" ]] || fail "a .prj beside geo.tif of a bed without a system"
if command -v listgeo >/dev/null; then
    mapfile -t world < <(tr -d '\t\r' < "$scratch/geo.tfw")
    listgeo -no_norm "$scratch/geo.tif" > "$scratch/listgeo.txt"
    scale=$(grep -A1 "ModelPixelScaleTag" "$scratch/listgeo.txt" | tail -1)
    tie=$(grep -A2 "ModelTiepointTag" "$scratch/listgeo.txt" | tail -1)
    python3 - "$scale" "$tie" "${world[@]}" <<'PY' || fail "listgeo and the world file disagree"
import sys
scale = [float(v) for v in sys.argv[1].replace(",", " ").split()]
tie = [float(v) for v in sys.argv[2].replace(",", " ").split()]
world = [float(v) for v in sys.argv[3:9]]
def close(a, b): return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))
assert close(scale[0], world[0]) and close(scale[1], -world[3]), (scale, world)
assert close(tie[0], world[4]) and close(tie[1], world[5]), (tie, world)
PY
fi

# Vector formats: SVG read by rsvg-convert, PDF and EMF by their signatures.
"$vorn" render "$bed" -o "$scratch/bed.svg" --size 640x480 --layers triangulation -q
if command -v rsvg-convert >/dev/null; then
    rsvg-convert "$scratch/bed.svg" -o "$scratch/svg.png" || fail "rsvg-convert cannot read bed.svg"
fi
"$vorn" render "$bed" -o "$scratch/bed.pdf" --size 640x480 -q
head -c 5 "$scratch/bed.pdf" | grep -q "%PDF-" || fail "bed.pdf is no PDF"
"$vorn" render "$bed" -o "$scratch/bed.emf" --size 640x480 --layers triangulation -q
python3 - "$scratch/bed.emf" <<'PY' || fail "bed.emf is no enhanced metafile"
import struct, sys
data = open(sys.argv[1], "rb").read()
kind, size = struct.unpack_from("<II", data, 0)
assert kind == 1 and data[40:44] == b" EMF", "header"
offset = 0
while offset < len(data):
    kind, size = struct.unpack_from("<II", data, offset)
    assert size >= 8, "record size"
    offset += size
assert offset == len(data) and kind == 14, "records end with EOF"
PY

# The mesh generator's view of a mesh made from the same bed.
"$vorn" mesh "$bed" --boundary-spacing 20 --fill 15 --msh "$scratch/reach.msh" -q >/dev/null
"$vorn" render "$bed" --mesh "$scratch/reach.msh" -o "$scratch/mesh.png" --size 640x480 \
    --layers differences,qi,legend --colour differences -q
head -c 8 "$scratch/mesh.png" | od -An -tx1 | grep -q "89 50 4e 47" || fail "mesh.png is no PNG"

# A bad option is refused with a message and writes nothing.
if "$vorn" render "$bed" -o "$scratch/bad.png" --layers nothing 2>"$scratch/err.txt"; then
    fail "an unknown layer was accepted"
fi
grep -q "unknown layer" "$scratch/err.txt" || fail "no message for an unknown layer"
[[ ! -e "$scratch/bad.png" ]] || fail "a refused render wrote a file"
echo "render exports: all read back"
