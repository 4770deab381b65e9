/*
 * Writes a mesh in 2DM text form: E3T element lines with a material id, ND node lines, and NS
 * nodestring lines for inflow and outflow boundaries. Material zones come from binning each active
 * triangle's mean node roughness (parameter 2) by roughnessStep. Nodestrings pair the records
 * ModelInput builds with the node runs that stretches collects, by position. The result lists
 * zones and nodestrings even when the file cannot be opened; SafeFile::finish gets whether every
 * line was written.
 */
#include "meshgen/Mesh2dmWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

#include "meshgen/ModelInput.h"
#include "model/BoundaryCondition.h"
#include "model/CardLine.h"
#include "model/Node.h"
#include "model/SafeFile.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// One-based ids from Node::index, so the node list must be indexed before use.
std::int32_t idOf(const Node* n) { return n->index + 1; }

// The node ids of each inflow and outflow stretch, grouped as the model
// input file's records are.
std::vector<std::vector<std::int32_t>> stretches(Tin& mesh) {
    std::vector<std::vector<std::int32_t>> made;
    std::vector<std::int32_t> current;
    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    bool started = false;
    auto close = [&] {
        if (started && (isInflow(code) || isOutflow(code))) made.push_back(current);
        current.clear();
    };
    for (const Segment* s : each<Segment>(mesh.boundarySegments)) {
        if (!started || s->boundaryCode() != code) {
            close();
            started = true;
            code = s->boundaryCode();
            current.push_back(idOf(s->nodes[0]));
        }
        current.push_back(idOf(s->nodes[1]));
    }
    close();
    return made;
}

}  // namespace

Mesh2dmResult writeMesh2dm(Tin& mesh, const std::string& path, double roughnessStep) {
    Mesh2dmResult result;
    // Indexes the nodes so that idOf gives valid ids in the element and nodestring lines.
    mesh.nodes.rebuildIndex();
    for (const Segment* s : each<Segment>(mesh.boundarySegments))
        if (s->nodes[0] == nullptr || s->nodes[1] == nullptr) {
            result.error = "cannot write " + path + ": boundary segment " +
                           std::to_string(s->number) + " lacks a node";
            return result;
        }

    // Zones first: material ids ascend with roughness.
    std::map<long long, MaterialZone> zones;
    std::vector<long long> keys;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive()) continue;
        const double r =
            (t->nodes[0]->parameter(2) + t->nodes[1]->parameter(2) + t->nodes[2]->parameter(2)) / 3;
        // E.g. step 0.01 and mean roughness 0.034 give key 3. A step of zero or less puts every
        // element in one zone.
        const long long key = roughnessStep > 0 ? std::llround(r / roughnessStep) : 0;
        keys.push_back(key);
        auto [zone, fresh] = zones.try_emplace(key);
        if (fresh) zone->second.lowest = zone->second.highest = r;
        zone->second.lowest = std::min(zone->second.lowest, r);
        zone->second.highest = std::max(zone->second.highest, r);
        ++zone->second.elements;
    }
    // The map iterates keys in ascending order, so zone ids rise with roughness.
    std::int32_t id = 0;
    for (auto& [key, zone] : zones) {
        zone.id = ++id;
        result.materials.push_back(zone);
    }

    ModelInput records(&mesh);
    records.buildSegmentRecords();
    std::vector<std::vector<std::int32_t>> nodeLists = stretches(mesh);
    // The k-th record takes the k-th stretch; any further records get an empty node list.
    std::size_t k = 0;
    for (const BoundarySegmentRecord* r : each<BoundarySegmentRecord>(records.segmentRecords)) {
        Nodestring ns;
        ns.code = r->code;
        ns.stage = r->stage;
        ns.discharge = r->discharge;
        if (k < nodeLists.size()) ns.nodes = std::move(nodeLists[k++]);
        result.nodestrings.push_back(std::move(ns));
    }

    SafeFile out(path);
    if (!out.open()) {
        result.error = out.error();
        return result;
    }
    std::FILE* f = out.stream();
    errno = 0;
    bool good = std::fputs("MESH2D\nNUM_MATERIALS_PER_ELEM 1\n", f) >= 0;
    CardLine line;
    std::size_t element = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!good) break;
        if (!t->isActive()) continue;
        line.start("E3T").add(++result.elements);
        for (const Node* corner : t->nodes) line.add(idOf(corner));
        // `keys` was filled in the same active-triangle order, so `element` picks this triangle's
        // key.
        good = line.add(zones[keys[element++]].id).writeTo(f);
    }
    for (const Node* n : each<Node>(mesh.nodes)) {
        if (!good) break;
        good = line.start("ND").add(++result.nodes).add(n->x).add(n->y).add(n->z).writeTo(f);
    }
    for (const Nodestring& ns : result.nodestrings) {
        for (std::size_t i = 0; good && i < ns.nodes.size(); i += 10) {
            line.start("NS");
            const std::size_t end = std::min(ns.nodes.size(), i + 10);
            for (std::size_t j = i; j < end; ++j)
                line.add(j + 1 == ns.nodes.size() ? -ns.nodes[j] : ns.nodes[j]);
            good = line.writeTo(f);
        }
    }
    if (!out.finish(good)) result.error = out.error();
    return result;
}

}  // namespace vorn
