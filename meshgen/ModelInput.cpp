/*
 * Turns a mesh's boundary segments into flow-model input. buildSegmentRecords groups consecutive
 * segments with equal codes into owned records. averageOutflow picks the last outflow and inflow
 * segments and the mean outflow value. initialDepth then uses those to slope a water surface
 * between the two lines, so averageOutflow must run first. releaseLinks clears RivBound links into
 * the records before they are freed.
 */
#include "meshgen/ModelInput.h"

#include <cmath>

#include "model/BoundaryCondition.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn {

namespace {

double secondValueOf(const Segment& segment) {
    // A segment that is not a RivBound has no second value and gives 0.
    const auto* bound = dynamic_cast<const RivBound*>(&segment);
    return bound != nullptr ? bound->secondValue : 0.0;
}

// Distance from `node` to the line through `segment`, or to its start when it
// has no length; -1 when the segment has a missing end.
double distanceToLine(const Segment* segment, const Node& node) {
    if (segment == nullptr || segment->nodes[0] == nullptr || segment->nodes[1] == nullptr)
        return -1.0;
    const double length = segment->length();
    // A zero-length segment, or one with a NaN length, is treated as the point at its start.
    if (!(length > 0)) return node.distanceTo(segment->nodes[0]);
    return std::fabs(segment->sideOf(&node)) / length;
}

}  // namespace

BoundarySegmentRecord::~BoundarySegmentRecord() {
    // The pairs are deleted here; the list itself is freed afterwards by the unique_ptr.
    if (points) points->deleteAll<PointPair>();
}

ModelInput::ModelInput(Tin* meshTin, double estimate)
    : mesh(meshTin), inflowElevationEstimate(estimate) {}

ModelInput::~ModelInput() { segmentRecords.deleteAll<BoundarySegmentRecord>(); }

std::int32_t ModelInput::buildSegmentRecords() {
    // Old records go first, so a mesh that is null or has no boundary leaves none and a count of
    // 0.
    segmentRecords.deleteAll<BoundarySegmentRecord>();
    boundarySegmentCount = 0;
    if (mesh == nullptr) return 0;

    std::int32_t made = 0;
    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    const Segment* first = nullptr;
    const Segment* last = nullptr;
    double sum = 0;
    // Emits the pending run, if any; no-flow runs and unknown codes return without a record, so
    // record numbers stay consecutive from 1.
    auto close = [&] {
        if (first == nullptr || !(isInflow(code) || isOutflow(code))) return;
        auto* record = new BoundarySegmentRecord;
        record->number = ++made;
        record->code = code;
        record->startNode = first->nodes[0];
        record->endNode = last->nodes[1];
        if (isInflow(code)) {
            record->discharge = sum;
        } else {
            record->stage = first->boundaryValue();
            if (hasSecondValue(code)) record->discharge = secondValueOf(*first);
        }
        segmentRecords.append(record);
    };
    for (const Segment* segment : each<Segment>(mesh->boundarySegments)) {
        // The first segment, or a change of code, closes the previous run and starts a new one.
        if (first == nullptr || segment->boundaryCode() != code) {
            close();
            first = segment;
            code = segment->boundaryCode();
            sum = 0;
        }
        last = segment;
        const double length = segment->length();
        // Discharge per unit length times length: values 2 on lengths 10 and 5 sum to 30;
        // zero-length segments add nothing.
        if (length > 0) sum += segment->boundaryValue() * length;
    }
    close();
    boundarySegmentCount = made;
    return made;
}

void ModelInput::averageOutflow() {
    // Both pointers are reset first, so a mesh without such segments leaves them null.
    outflowSegment = inflowSegment = nullptr;
    averageOutflowElevation = 0;
    if (mesh == nullptr) return;
    double sum = 0;
    std::int64_t count = 0;
    for (const Segment* segment : each<Segment>(mesh->boundarySegments)) {
        const std::int32_t code = segment->boundaryCode();
        if (isOutflow(code)) {
            sum += segment->boundaryValue();
            ++count;
            outflowSegment = segment;
        } else if (isInflow(code)) {
            inflowSegment = segment;
        }
    }
    // With no outflow segment the mean stays 0.
    if (count > 0) averageOutflowElevation = sum / static_cast<double>(count);
}

double ModelInput::initialDepth(const Node& node) const {
    const double outflowDistance = distanceToLine(outflowSegment, node);
    const double inflowDistance = distanceToLine(inflowSegment, node);
    double l = 0;
    // With d_out 30 and d_in 10, l = 0.75; S = 50 and E = 100 give a surface of 87.5 before z is
    // subtracted. A missing segment gives -1 and keeps l at 0.
    if (outflowDistance >= 0 && inflowDistance >= 0 && outflowDistance + inflowDistance > 0)
        l = outflowDistance / (outflowDistance + inflowDistance);
    return (1 - l) * averageOutflowElevation + l * inflowElevationEstimate - node.z;
}

void ModelInput::releaseLinks() {
    if (mesh == nullptr) return;
    for (Segment* segment : each<Segment>(mesh->boundarySegments)) {
        auto* bound = dynamic_cast<RivBound*>(segment);
        if (bound == nullptr || bound->record == nullptr) continue;
        // Only links that point at one of this object's records are cleared; links to other
        // records stay.
        for (Item* r = segmentRecords.head(); r != nullptr; r = r->next)
            if (bound->record == r) {
                bound->record = nullptr;
                break;
            }
    }
}

}  // namespace vorn
