#!/usr/bin/env bash
# A mesh exported as 2DM, opened by QGIS's own mesh reader (MDAL, through
# QGIS's Python bindings, headless): its vertices with their elevations, its
# faces and their materials against the model input file it came from.
# MDAL 0.9 (QGIS 3.22) reads no nodestrings from a 2DM file; export_2dm.sh
# checks them with a parser of its own.
#   qgis_2dm.sh VORN EXAMPLES_FOLDER
set -euo pipefail
vorn=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$vorn" mesh "$examples/reach.bed" --boundary-spacing 20 --fill 15 --smooth 2 \
    --inflow 499900,4999800,500100,5000100=50 --outflow 500800,4999900,501200,5000300=150 \
    --estimate 152 -o "$scratch/reach.mvl" -q > /dev/null
"$vorn" export "$scratch/reach.mvl" -o "$scratch/reach.2dm" -q

# Debian's interpreter, where python3-qgis installs the bindings.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch /usr/bin/python3 - "$scratch" "$(dirname "$0")" <<'PY' \
    || fail "QGIS does not read the 2DM file as the model input file has it"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from mvl_file import read_mvl
from qgis.core import QgsApplication, QgsMesh, QgsMeshDatasetIndex, QgsMeshLayer

app = QgsApplication([], False)
app.initQgis()
layer = QgsMeshLayer(f"{folder}/reach.2dm", "reach", "mdal")
assert layer.isValid(), layer.error().summary()
provider = layer.dataProvider()
mesh = QgsMesh()
provider.populateMesh(mesh)

m_nodes, m_triangles, _, _ = read_mvl(f"{folder}/reach.mvl")
assert provider.vertexCount() == mesh.vertexCount() == len(m_nodes), (mesh.vertexCount(), len(m_nodes))
assert provider.faceCount() == mesh.faceCount() == len(m_triangles), (mesh.faceCount(), len(m_triangles))

# Vertices in the model input file's node order, with its elevations, which
# QGIS also offers as the "Bed Elevation" dataset.
groups = {provider.datasetGroupMetadata(g).name(): g for g in range(provider.datasetGroupCount())}
assert "Bed Elevation" in groups and "Material ID" in groups, list(groups)
bed = provider.datasetValues(QgsMeshDatasetIndex(groups["Bed Elevation"], 0), 0, mesh.vertexCount())
for i, number in enumerate(m_nodes):
    v = mesh.vertex(i)
    mx, my, mz = m_nodes[number]
    assert abs(v.x() - mx) <= 1e-6 and abs(v.y() - my) <= 1e-6, (i, number)
    assert abs(v.z() - mz) <= 1e-3 * max(1, abs(mz)), (i, v.z(), mz)
    assert bed.value(i).scalar() == v.z(), (i, bed.value(i).scalar(), v.z())

# Faces as sets of vertex positions (QGIS numbers vertices from 0).
position = {number: i for i, number in enumerate(m_nodes)}
faces = {frozenset(mesh.face(f)) for f in range(mesh.faceCount())}
assert all(len(mesh.face(f)) == 3 for f in range(mesh.faceCount())), "a face that is no triangle"
assert faces == {frozenset(position[n] for n in t) for t in m_triangles}, "the faces differ"

materials = provider.datasetValues(QgsMeshDatasetIndex(groups["Material ID"], 0), 0, mesh.faceCount())
ids = {materials.value(f).scalar() for f in range(mesh.faceCount())}
assert ids == set(range(1, len(ids) + 1)), sorted(ids)
app.exitQgis()
print(f"QGIS reads {mesh.vertexCount()} vertices, {mesh.faceCount()} faces, {len(ids)} materials")
PY
