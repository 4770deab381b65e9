// Boundary conditions: inflow, outflow and no flow on the boundary segments,
// by click or for every segment inside a rectangle.
#include "meshgen/MeshDoc.h"
#include "model/BoundaryCondition.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "platform/Prompter.h"

namespace vorn {
namespace {

// Outflow's numeric code. Inflow codes are tested with isInflow instead.
constexpr std::int32_t kOutflow = toCode(BoundaryCondition::Outflow);

}  // namespace

// Only segments that are RivBound take a condition; others are skipped. Each change keeps its old
// and new code and value. An undo step is kept only when undo is on and at least one segment
// changed, but the views are told in every case.
void CVornMeshDoc::setConditions(const std::vector<std::pair<Segment*, double>>& values,
                                 std::int32_t code) {
    std::vector<ConditionChange> changes;
    for (const auto& [segment, value] : values) {
        auto* r = dynamic_cast<RivBound*>(segment);
        if (r == nullptr) continue;
        changes.push_back({r, {r->code, code}, {r->value, value}});
        r->code = code;
        r->value = value;
    }
    changedKeepingShape();
    if (undoEnabled_ && !changes.empty()) keepConditionStep(std::move(changes));
}

// Returns null after telling the user why: no boundary, boundary nodes generated but no mesh, or
// an empty list.
ItemList* CVornMeshDoc::conditionSegments() {
    if (!boundary_) {
        user_.tell("Boundary must be defined first.");
        return nullptr;
    }
    // After boundary node generation the mesh's own segments carry the conditions.
    ItemList* list =
        boundaryNodesGenerated_ && mesh_ ? &mesh_->boundarySegments : &boundary_->boundarySegments;
    // After generation with the mesh gone there are no segments to use, and the boundary's own
    // list is not used in their place.
    if (boundaryNodesGenerated_ && !mesh_) list = nullptr;
    if (list == nullptr || list->empty()) {
        user_.tell(
            boundaryNodesGenerated_
                ? "No boundary segments.\nIf boundary nodes have been added, please triangulate!"
                : "No boundary segments.\nCheck for a valid bed file");
        return nullptr;
    }
    return list;
}

// Inflow asks for a discharge and outflow for a water surface elevation. Any other code takes 0
// without asking. Cancelling gives nullopt, and then the callers set nothing.
std::optional<double> CVornMeshDoc::conditionValue(std::int32_t code) {
    if (isInflow(code))
        return askNumber("Set Inflow Boundary Condition", "Enter inflow discharge", "100.0");
    if (code == kOutflow)
        return askNumber("Set Outflow Boundary Condition", "Enter water surface elevation",
                         "100.0");
    return 0.0;
}

void CVornMeshDoc::setConditionAt(double x, double y, std::int32_t code) {
    // The segments are checked before the prompt, so a missing boundary is reported without asking
    // for a number.
    if (conditionSegments() == nullptr) return;
    if (const std::optional<double> value = conditionValue(code))
        setConditionAt(x, y, code, *value);
}

bool CVornMeshDoc::setConditionAt(double x, double y, std::int32_t code, double value) {
    ItemList* list = conditionSegments();
    if (list == nullptr) return false;
    // A zero-elevation node at the click point, used only to measure distances.
    const Node probe(0, x, y, 0.0);
    Segment* nearest = nullptr;
    double best = 0;
    for (Segment* s : each<Segment>(*list)) {
        if (s->nodes[0] == nullptr || s->nodes[1] == nullptr) continue;
        const double d = s->distanceFromMidpoint(&probe);
        // The first usable segment seeds best, so no sentinel distance is needed. Segments missing
        // an end are skipped.
        if (nearest == nullptr || d < best) {
            nearest = s;
            best = d;
        }
    }
    if (nearest == nullptr) return false;
    double stored = value;
    if (isInflow(code)) {
        // Discharge per unit length; a segment without length takes it whole
        // rather than an infinite share.
        const double length = nearest->length();
        // For example, 100.0 on a segment of length 50 stores 2.0.
        if (length > 0) stored /= length;
    }
    setConditions({{nearest, stored}}, code);
    return true;
}

void CVornMeshDoc::setConditionInArea(double x1, double y1, double x2, double y2,
                                      std::int32_t code) {
    if (conditionSegments() == nullptr) return;
    if (const std::optional<double> value = conditionValue(code))
        setConditionInArea(x1, y1, x2, y2, code, *value);
}

int CVornMeshDoc::setConditionInArea(double x1, double y1, double x2, double y2, std::int32_t code,
                                     double value) {
    ItemList* list = conditionSegments();
    // The result is -1 with no usable list, otherwise the count set, which may be 0.
    if (list == nullptr) return -1;
    // The bounds are open and assume x1 < x2 and y1 < y2. Both ends of a segment must be strictly
    // inside, and a reversed rectangle selects nothing.
    auto inside = [&](const Node* n) {
        return n != nullptr && x1 < n->workX && n->workX < x2 && y1 < n->workY && n->workY < y2;
    };
    std::vector<Segment*> selected;
    double total = 0;
    for (Segment* s : each<Segment>(*list)) {
        if (inside(s->nodes[0]) && inside(s->nodes[1])) {
            selected.push_back(s);
            total += s->length();
        }
    }
    std::vector<std::pair<Segment*, double>> values;
    for (Segment* s : selected) {
        double stored = value;
        // The discharge is shared by length; with no length at all, evenly.
        if (isInflow(code))
            stored = total > 0 ? value / total : value / static_cast<double>(selected.size());
        values.emplace_back(s, stored);
    }
    setConditions(values, code);
    return static_cast<int>(values.size());
}

}  // namespace vorn
