#!/usr/bin/env bash
# Survey sources through GDAL and back, checked by GDAL's own tools: a DEM,
# bank lines and an outline with an island imported into a bed, its contours
# written as GeoPackage, shapefile and GeoJSON and read by ogrinfo (counts,
# extents, system, level), the .prj sidecars read by gdalsrsinfo, pictures
# whose GeoTIFF keys and world-file .prj name the system, a source in another
# system refused and then reprojected, and the mesh exported as 2DM.
#   gis_roundtrip.sh VORN
set -euo pipefail
vorn=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }
# grep that reads all of its input: with pipefail, grep -q stopping at the
# first match can fail the writer it leaves with a closed pipe.
has() { grep "$@" > /dev/null; }

# A 120 x 80 DEM of 5 m cells in ETRS89 / UTM 33N: a valley sloping east.
awk 'BEGIN { for (r = 0; r < 80; ++r) for (c = 0; c < 120; ++c) {
        x = 500002.5 + 5 * c; y = 5000397.5 - 5 * r; d = (y - 5000200) / 40;
        printf "%.1f %.1f %.3f\n", x, y, 100 + 0.01 * (x - 500000) + 0.5 * d * d }
     }' > dem.xyz
gdal_translate -q -a_srs EPSG:25833 dem.xyz dem.tif
cat > banks.geojson <<'JSON'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[500050,5000180],[500300,5000185],[500550,5000180]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[500050,5000220],[500300,5000215],[500550,5000220]]}}]}
JSON
ogr2ogr -a_srs EPSG:25833 banks.shp banks.geojson
cat > outline.geojson <<'JSON'
{"type":"FeatureCollection","features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[
[[500020,5000020],[500020,5000380],[500580,5000380],[500580,5000020],[500020,5000020]],
[[500300,5000100],[500350,5000100],[500350,5000140],[500300,5000140],[500300,5000100]]]}}]}
JSON
ogr2ogr -f GPKG -a_srs EPSG:25833 outline.gpkg outline.geojson

"$vorn" import dem.tif banks.shp outline.gpkg --max-error 0.05 -o reach.bed > import.txt
grep -q "coordinate system: ETRS89 / UTM zone 33N (EPSG:25833)" import.txt || fail "import: $(cat import.txt)"
gdalsrsinfo -o epsg reach.prj | has "EPSG:25833" || fail "gdalsrsinfo does not read reach.prj"
"$vorn" info reach.bed | has "coordinate system: ETRS89 / UTM zone 33N (EPSG:25833)" \
    || fail "vorn info does not show the system"
"$vorn" info reach.bed | has "boundary segments: 8 in 2 loop(s)" || fail "the loops"
# What is triangulated from it keeps its system.
"$vorn" triangulate --boundary -q -o triangulated.bed reach.bed > /dev/null
"$vorn" info triangulated.bed | has "coordinate system: ETRS89 / UTM zone 33N (EPSG:25833)" \
    || fail "vorn triangulate -o leaves the system behind"

# Contours through OGR, read back by ogrinfo.
for out in contours.gpkg contours.shp contours.geojson; do
    pieces=$("$vorn" contours reach.bed --interval 0.5 -o "$out" | sed -n 's/^pieces: \([0-9]*\).*/\1/p')
    [[ $pieces -gt 0 ]] || fail "no contour pieces"
    layer=contours
    info=$(ogrinfo -so -al "$out")
    echo "$info" | has "Feature Count: $pieces\$" || fail "$out: count is not $pieces: $info"
    echo "$info" | has 'ID\["EPSG",25833\]' || fail "$out: no EPSG:25833: $info"
    echo "$info" | has "^level: Real" || fail "$out: no level attribute: $info"
    # Extent within the DEM's cell centres.
    echo "$info" | sed -n 's/^Extent: (\(.*\), \(.*\)) - (\(.*\), \(.*\))$/\1 \2 \3 \4/p' | awk '
        { if ($1 < 500002.5 || $2 < 4999997.5 || $3 > 500597.5 || $4 > 5000397.5 || $1 >= $3) exit 1 }' \
        || fail "$out: extent outside the DEM: $info"
done
[[ -f contours.prj && -f contours.dbf && -f contours.shx ]] || fail "shapefile parts"

# Pictures name the system: GeoTIFF keys that gdalinfo reads, and a .prj
# beside the world file, for the editor's picture and the mesh generator's.
"$vorn" render reach.bed -o map.tif --size 400x300 --world-file --geotiff -q
gdalinfo map.tif | has 'ID\["EPSG",25833\]' || fail "gdalinfo reads no system in map.tif: $(gdalinfo map.tif)"
gdalsrsinfo -o epsg map.prj | has "EPSG:25833" || fail "no .prj beside map.tfw"
"$vorn" render reach.bed -o photo.png --size 400x300 --world-file -q
[[ -f photo.tfw ]] && gdalsrsinfo -o epsg photo.prj | has "EPSG:25833" || fail "no .prj beside photo.tfw"

# A system with no EPSG code (a transverse Mercator of the survey's own) goes
# into the keys by its projection and parameters; the placement stays.
gdal_translate -q -a_srs "+proj=tmerc +lat_0=0 +lon_0=16.25 +k=0.9997 +x_0=480000 +y_0=0 +ellps=GRS80 +units=m" \
    dem.tif local.tif
mkdir local && "$vorn" import local.tif --stride 4 -o local/local.bed -q
"$vorn" render local/local.bed -o local/map.tif --size 400x300 --world-file --geotiff -q
gdalsrsinfo -o proj4 local/map.tif | has "+proj=tmerc +lat_0=0 +lon_0=16.25 +k=0.9997 +x_0=480000 " \
    || fail "gdalsrsinfo reads no local system in local/map.tif: $(gdalsrsinfo -o proj4 local/map.tif)"
origin=$(gdalinfo local/map.tif | sed -n 's/^Origin = (\(.*\),\(.*\))$/\1 \2/p')
awk -v origin="$origin" 'NR == 5 { x = $1 } NR == 6 { y = $1 } END {
        split(origin, o, " "); exit !(o[1] - x < 1e-6 && x - o[1] < 1e-6 && o[2] - y < 1e-6 && y - o[2] < 1e-6) }' \
    local/map.tfw || fail "the GeoTIFF's origin $origin is not the world file's"
[[ $(ls local | tr '\n' ' ') == "local.bed local.prj map.prj map.tfw map.tif " ]] || fail "files left: $(ls local)"

# A source in another system: refused naming both, then reprojected on request.
cat > wgs84.geojson <<'JSON'
{"type":"FeatureCollection","features":[{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[15.0008,45.1104],[15.0020,45.1105]]}}]}
JSON
if "$vorn" import wgs84.geojson --into reach.bed -o other.bed 2> refused.txt; then
    fail "a source in another system was taken"
fi
grep -q "is in WGS 84 (EPSG:4326), but the document is in ETRS89 / UTM zone 33N (EPSG:25833)" \
    refused.txt || fail "refusal: $(cat refused.txt)"
[[ ! -e other.bed ]] || fail "a refused import wrote its output"
"$vorn" import wgs84.geojson --into reach.bed --to EPSG:25833 -o other.bed -q \
    || fail "reprojection on request"

# The mesh as 2DM, with the system beside it.
"$vorn" mesh reach.bed --boundary-spacing 25 --fill 20 --inflow 500000,5000150,500040,5000250=20 \
    --outflow 500560,5000150,500600,5000250=101 --estimate 102 --msh reach.msh -q > /dev/null
"$vorn" export reach.msh --bed reach.bed -o mesh.2dm > export.txt
grep -q "2 nodestrings" export.txt || fail "export: $(cat export.txt)"
gdalsrsinfo -o epsg mesh.prj | has "EPSG:25833" || fail "no .prj beside the 2DM"
"$vorn" render reach.bed --mesh reach.msh -o mesh.tif --size 400x300 --world-file --geotiff -q
gdalinfo mesh.tif | has 'ID\["EPSG",25833\]' || fail "gdalinfo reads no system in mesh.tif"
gdalsrsinfo -o epsg mesh.prj | has "EPSG:25833" || fail "no .prj beside mesh.tfw"
echo "gis round trip: $(grep -c '' reach.bed) bed lines, $(grep -c "^E3T" mesh.2dm) elements"
