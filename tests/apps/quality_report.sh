#!/usr/bin/env bash
# `vorn quality` end to end: a mesh that `vorn mesh` makes of the bundled reach,
# reported as JSON from its mesh file and its model input file, with and
# without the bed, and read back by Python's JSON parser.
#   quality_report.sh VORN EXAMPLES_FOLDER
set -euo pipefail
vorn=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

bed=$examples/reach.bed
"$vorn" mesh "$bed" --boundary-spacing 20 --fill 15,0 --estimate 101 \
    --msh "$scratch/reach.msh" -o "$scratch/reach.mvl" -q > "$scratch/mesh.txt"

"$vorn" quality "$scratch/reach.msh" --json > "$scratch/own.json"
"$vorn" quality "$scratch/reach.msh" --bed "$bed" --json > "$scratch/bed.json"
"$vorn" quality "$scratch/reach.mvl" --bed "$bed" --json > "$scratch/mvl.json"

python3 - "$scratch" <<'PY' || fail "the reports disagree with the mesh"
import json, re, sys
folder = sys.argv[1]
summary = open(f"{folder}/mesh.txt").read()
m = re.search(r"nodes: (\d+)  elements: \d+ \((\d+) inside\)  minimum QI: ([\d.]+) "
              r"at \(([\d.-]+), ([\d.-]+)\)", summary)
assert m, summary
nodes, inside, minimum, x, y = int(m[1]), int(m[2]), float(m[3]), float(m[4]), float(m[5])
own, bed, mvl = (json.load(open(f"{folder}/{n}.json")) for n in ("own", "bed", "mvl"))

for r in (own, bed, mvl):
    assert r["elements"] == inside and r["nodes"] == nodes, (r["elements"], r["nodes"])
    q = r["qi"]
    assert abs(q["minimum"] - minimum) <= 5e-5, (q["minimum"], minimum)
    assert q["minimum"] <= q["percentile5"] <= q["percentile25"] <= q["median"] <= 0.8661, q
    assert q["minimum"] <= q["mean"] <= 0.8661, q
    assert sum(r["histogram"]) == inside and len(r["histogram"]) == 10, r["histogram"]
    assert 0 < r["angles"]["smallest"] <= 60 <= r["angles"]["largest"] < 180, r["angles"]
    assert r["largestAreaRatio"]["ratio"] >= 1, r["largestAreaRatio"]
    worst = r["worst"]
    assert len(worst) == 10 and worst[0]["qi"] == q["minimum"], worst[:1]
    assert all(a["qi"] <= b["qi"] for a, b in zip(worst, worst[1:])), worst
    assert abs(worst[0]["x"] - x) < 1e-3 and abs(worst[0]["y"] - y) < 1e-3, worst[0]
    assert 0 < r["band"] < nodes, r["band"]

# The bed changes elevations only, never the triangles.
assert own["bed"] is None and bed["bed"].endswith("reach.bed")
own.pop("bed"), bed.pop("bed")
assert own == bed
# The model input file is renumbered for a narrow band; the mesh file is not.
assert mvl["band"] < own["band"], (mvl["band"], own["band"])
PY

# Exit codes: 1 for a file that cannot be read, 2 for a usage error.
set +e
"$vorn" quality "$scratch/missing.msh" 2> /dev/null; [[ $? == 1 ]] || fail "missing file"
"$vorn" quality "$scratch/reach.mvl" --bed "$scratch/missing.bed" 2> /dev/null
[[ $? == 1 ]] || fail "missing bed"
"$vorn" quality "$bed" 2> /dev/null; [[ $? == 2 ]] || fail "a bed file is no mesh"
"$vorn" quality 2> /dev/null; [[ $? == 2 ]] || fail "no file"
set -e
"$vorn" quality "$scratch/reach.msh" > "$scratch/text.txt"
grep -q "^opened without a bed: its own nodes triangulated with its boundary$" "$scratch/text.txt" ||
    fail "the text does not say how the mesh was opened"
echo "quality report: ok"
