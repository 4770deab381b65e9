#!/usr/bin/env bash
# `vorn export` end to end: a mesh of the bundled reach with an inflow and an
# outflow stretch, exported as 2DM from its model input file, and both files
# parsed here by a reader of our own that shares no code with vorn: every
# node, element and boundary record of the model input file must be in the
# 2DM file, and every nodestring must run along the boundary elements of its
# record's condition.
#   export_2dm.sh VORN EXAMPLES_FOLDER
set -euo pipefail
vorn=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

bed=$examples/reach.bed
"$vorn" mesh "$bed" --boundary-spacing 20 --fill 15 --smooth 2 \
    --inflow 499900,4999800,500100,5000100=50 --outflow 500800,4999900,501200,5000300=150 \
    --estimate 152 -o "$scratch/reach.mvl" --msh "$scratch/reach.msh" -q > /dev/null
"$vorn" export "$scratch/reach.mvl" -o "$scratch/reach.2dm" > "$scratch/export.txt"
"$vorn" export "$scratch/reach.msh" --bed "$bed" -o "$scratch/over-bed.2dm" -q

# A usage error and a failed write leave nothing behind.
set +e
"$vorn" export "$scratch/reach.mvl" -o "$scratch/reach.txt" 2> /dev/null
[[ $? -eq 2 ]] || fail "a non-2dm output is not a usage error"
"$vorn" export "$scratch/reach.mvl" -o "$scratch/missing/reach.2dm" 2> /dev/null
[[ $? -eq 1 ]] || fail "a write into a missing folder does not fail"
set -e

python3 - "$scratch" "$(dirname "$0")" <<'PY' || fail "the 2DM file disagrees with the model input file"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from mvl_file import read_mvl

def read_2dm(path):
    nodes, elements, strings, current = {}, {}, [], []
    lines = open(path).read().split("\n")
    assert lines[0] == "MESH2D", lines[0]
    for line in lines[1:]:
        f = line.split()
        if not f:
            continue
        if f[0] == "ND":
            assert len(f) == 5, line
            nodes[int(f[1])] = tuple(map(float, f[2:5]))
        elif f[0] == "E3T":
            assert len(f) == 6, line
            elements[int(f[1])] = (tuple(map(int, f[2:5])), int(f[5]))
        elif f[0] == "NS":
            for v in map(int, f[1:]):
                current.append(abs(v))
                if v < 0:
                    strings.append(current)
                    current = []
        else:
            assert f[0] == "NUM_MATERIALS_PER_ELEM" and f[1] == "1", line
    assert not current, "a nodestring without its negative end"
    return nodes, elements, strings

nodes, elements, strings = read_2dm(f"{folder}/reach.2dm")
m_nodes, m_triangles, m_boundary, m_records = read_mvl(f"{folder}/reach.mvl")

assert sorted(nodes) == list(range(1, len(nodes) + 1)), "node ids are not 1..N"
assert len(nodes) == len(m_nodes), (len(nodes), len(m_nodes))
# The model input file lists nodes in its own numbering, in order: the 2DM
# ids are list positions, so positions must agree node by node.
for i, number in enumerate(m_nodes):
    x, y, z = nodes[i + 1]
    mx, my, mz = m_nodes[number]
    assert abs(x - mx) <= 1e-6 and abs(y - my) <= 1e-6, (i + 1, number)
    assert abs(z - mz) <= 1e-3 * max(1, abs(mz)), (i + 1, z, mz)

position = {number: i + 1 for i, number in enumerate(m_nodes)}
ours = {frozenset(c) for c, _ in elements.values()}
theirs = {frozenset(position[n] for n in t) for t in m_triangles}
assert len(elements) == len(m_triangles) and ours == theirs, (len(elements), len(m_triangles))
materials = {mat for _, mat in elements.values()}
assert materials == set(range(1, len(materials) + 1)), materials
for corners, _ in elements.values():
    assert all(c in nodes for c in corners), corners

assert len(strings) == len(m_records) == 2, (len(strings), m_records)
sides = {}
for a, b, code in m_boundary:
    sides[frozenset((position[a], position[b]))] = code
for string, (code, start, end) in zip(strings, m_records):
    assert string[0] == position[start] and string[-1] == position[end], (string, start, end)
    for a, b in zip(string, string[1:]):
        assert sides.get(frozenset((a, b))) == code, (a, b, code)

summary = open(f"{folder}/export.txt").read()
assert f"({len(nodes)} nodes, {len(elements)} elements, {len(materials)} materials, 2 nodestrings)" in summary, summary
assert "nodestring 1: outflow stage 150" in summary and "nodestring 2: inflow" in summary, summary

over_bed, over_elements, over_strings = read_2dm(f"{folder}/over-bed.2dm")
assert len(over_bed) == len(nodes) and len(over_elements) == len(elements), "bed-opened mesh"
assert [len(s) for s in over_strings] == [len(s) for s in strings], "bed-opened nodestrings"
print(f"2DM read back: {len(nodes)} nodes, {len(elements)} elements, "
      f"{len(materials)} materials, nodestrings of {[len(s) for s in strings]} nodes")
PY
