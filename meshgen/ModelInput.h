#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/Item.h"
#include "model/ItemList.h"

namespace vorn {

class Node;
class Segment;
class Tin;

// One number pair of a boundary condition's point list (a time series the flow
// model owns). A freshly read pair is numbered kPairFresh, or kPairFirstFailed /
// kPairSecondFailed when reading its first or second number failed; a pair
// appended to a list is numbered 1, 2, ... in list order.
struct PointPair final : Item {
    static constexpr std::int32_t kPairFresh = -990;
    static constexpr std::int32_t kPairFirstFailed = -992;
    static constexpr std::int32_t kPairSecondFailed = -993;

    PointPair() : Item(kPairFresh) {}
    double first = 0;
    double second = 0;
};

// A stretch of consecutive boundary segments with one condition, as the flow
// model sees it: the "Boundary Seg #" lines of a model input file.
class BoundarySegmentRecord final : public Item {
public:
    BoundarySegmentRecord() = default;
    BoundarySegmentRecord(const BoundarySegmentRecord&) = delete;
    BoundarySegmentRecord& operator=(const BoundarySegmentRecord&) = delete;
    ~BoundarySegmentRecord();

    std::int32_t code = 0;      // the stretch's BoundaryCondition code
    double stage = 0;           // water surface elevation
    double discharge = 0;       // QT: the stretch's total discharge
    Node* startNode = nullptr;  // first node of the stretch's first segment
    Node* endNode = nullptr;    // second node of its last segment
    std::int32_t hasFile = 0;
    std::int32_t nameEndsInR = 0;  // 1 when the file name's last character is 'r'
    std::string fileName;
    // The pairs read from the named file; null when no file was read.
    std::unique_ptr<ItemList> points;
};

// The description of one model input file while it is written or read. It owns
// its records. A reader links each boundary segment of the mesh to its record
// (RivBound::record); those links are valid while this object lives, so a
// caller that keeps the mesh longer calls releaseLinks() first.
class ModelInput {
public:
    explicit ModelInput(Tin* mesh, double inflowElevationEstimate = 100.0);
    ModelInput(const ModelInput&) = delete;
    ModelInput& operator=(const ModelInput&) = delete;
    ~ModelInput();

    Tin* mesh;
    const Segment* outflowSegment = nullptr;  // last segment of an outflow code (isOutflow)
    const Segment* inflowSegment = nullptr;   // last inflow segment
    std::int32_t transient = 1;
    std::int32_t meshType = 1;
    std::int32_t dimensions = 2;
    std::int32_t variableCount = 3;
    std::int32_t parameterCount = 3;
    std::int32_t boundaryParameterCount = 7;
    std::array<std::int32_t, 12> equationNumbers{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Counts from a file's header; the writer counts its records into the last.
    std::int32_t nodeCount = 0;
    std::int32_t elementCount = 0;
    std::int32_t boundaryElementCount = 0;
    std::int32_t boundarySegmentCount = 0;
    std::int32_t timeSteps = 1;
    double accelerationFactor = 1.0;
    double time = 0.0;
    double deltaT = 10.0;
    double theta = 1.0;
    double uw = 0.5;
    double bedShearEddy = 0.5;
    double minGroundwaterDepth = 0.01;
    double transmissivity = 0.1;
    double storativity = 1.0;
    std::int32_t boundaryUwCode = 0;
    std::int32_t diffusiveWave = 0;
    std::int32_t plotCode = 2;
    std::int32_t transientBoundary = 0;
    std::int32_t maxIterations = 9;
    std::int32_t smallDepths = 1;
    std::int32_t jacobianTerms = 1;
    double uwJacobian = 0.0;
    double eddyConstant = 0.0;
    double horizontalShearEddy = 0.0;
    ItemList segmentRecords;  // of BoundarySegmentRecord
    double averageOutflowElevation = 0.0;
    double inflowElevationEstimate;

    // Replaces the records by one per run of consecutive boundary segments of
    // the mesh with equal codes, in list order (a run cut by the list's start
    // gives two): inflow with stage 0 and QT the run's total discharge (value
    // per unit length times length, summed); outflow with the first segment's
    // value as stage and QT 0; a two-valued outflow with the first segment's
    // two values.
    // No-flow runs (and codes the flow model does not know) make no record.
    // Returns the record count, also kept in boundarySegmentCount.
    std::int32_t buildSegmentRecords();

    // The mean value of the outflow boundary segments, both codes (0 when there
    // is none), into averageOutflowElevation; the last of them becomes the
    // outflow segment and the last inflow segment the inflow segment.
    void averageOutflow();

    // The initial depth at `node` when averageOutflowElevation S is positive:
    // the water surface slopes linearly from S on the line through the outflow
    // segment to the inflow estimate E on the line through the inflow segment,
    // so depth = (1 - l) S + l E - z with l = d_out / (d_out + d_in). Without
    // an inflow segment the surface is S everywhere, as it is on the outflow
    // line. A zero-length segment stands for the point where it lies; a node on
    // both lines takes S.
    double initialDepth(const Node& node) const;

    // Clears every mesh boundary segment's link to a record of this object.
    void releaseLinks();
};

}  // namespace vorn
