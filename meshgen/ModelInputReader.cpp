/*
 * Reads a text model input into a ModelInput and the Shallow mesh it points to, one section after
 * another: the header with run parameters and counts, node lines that become HabitatNodes, element
 * lines that are read and dropped, boundary element lines that become RivBound segments, boundary
 * segment records, then the mesh's own breakline section. Every value is a token found by skipping
 * to the next digit or minus sign. Node lookups use a NodesByNumber index built once all nodes are
 * appended, and record linking uses a BoundaryRing built once all segments are appended. Any value
 * that fails to read ends the whole read, and the result then reports how far it got.
 */
#include "meshgen/ModelInputReader.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "meshgen/ModelInput.h"
#include "model/BoundaryCondition.h"
#include "model/HabitatNode.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/TextInput.h"
#include "model/Tin.h"
#include "model/TopoRecord.h"

namespace vorn {

namespace {

// Passed as the channel index to every HabitatNode that readNode makes; the file's own column at
// that place is read and dropped.
constexpr double kChannelIndex = 5.0;
// Upper bound handed to takeRestOfLine for a record's file name.
constexpr std::size_t kFileNameLength = 199;

// A value must begin with a digit or a minus sign, so a leading '+' or '.' is skipped over as
// separator text.
bool startsNumber(int c) { return c == '-' || (c >= '0' && c <= '9'); }

// Skips every character up to the next digit or minus sign.
void skipToNumber(TextInput& in) {
    // Stops at TextInput::kEnd as well, so at the end of input the following read fails and the
    // loop cannot run on.
    for (int c = in.peek(); c != TextInput::kEnd && !startsNumber(c); c = in.peek()) in.get();
}

// The int and double overloads are picked by the field's declared type, so readHeader and
// skipTokens need no explicit format.
bool token(TextInput& in, std::int32_t& value) {
    skipToNumber(in);
    return in.readInt(value);
}

bool token(TextInput& in, double& value) {
    skipToNumber(in);
    return in.readDouble(value);
}

// Reads `count` values of one kind, discarding them.
template <class T>
bool skipTokens(TextInput& in, int count) {
    // Skipped values still have to parse; the first one that fails returns false so the caller
    // stops.
    T ignored{};
    for (int i = 0; i < count; ++i)
        if (!token(in, ignored)) return false;
    return true;
}

// The 20 run parameters are present only when the transient flag reads 1; otherwise those fields
// keep their earlier values and the next value is the dimensions.
bool readHeader(TextInput& in, ModelInput& m) {
    if (!token(in, m.transient) || !token(in, m.meshType)) return false;
    if (m.transient == 1) {
        const bool read =
            token(in, m.timeSteps) && token(in, m.accelerationFactor) && token(in, m.time) &&
            token(in, m.deltaT) && token(in, m.theta) && token(in, m.uw) &&
            token(in, m.bedShearEddy) && token(in, m.boundaryUwCode) && token(in, m.storativity) &&
            token(in, m.diffusiveWave) && token(in, m.uwJacobian) && token(in, m.plotCode) &&
            token(in, m.transientBoundary) && token(in, m.maxIterations) &&
            token(in, m.smallDepths) && token(in, m.jacobianTerms) && token(in, m.eddyConstant) &&
            token(in, m.minGroundwaterDepth) && token(in, m.horizontalShearEddy) &&
            token(in, m.transmissivity);
        if (!read) return false;
    }
    if (!token(in, m.dimensions) || !token(in, m.variableCount)) return false;
    // The table holds n (n + 1) numbers; the description keeps the first twelve.
    const std::int64_t n = m.variableCount;
    const std::int64_t entries = n * (n + 1);
    for (std::int64_t i = 0; i < entries; ++i) {
        std::int32_t value = 0;
        if (!token(in, value)) return false;
        // Entries beyond equationNumbers' size are consumed but not stored.
        if (i < static_cast<std::int64_t>(m.equationNumbers.size()))
            m.equationNumbers[static_cast<std::size_t>(i)] = value;
    }
    // These six counts bound the section loops in readModelInput.
    return token(in, m.parameterCount) && token(in, m.boundaryParameterCount) &&
           token(in, m.nodeCount) && token(in, m.elementCount) &&
           token(in, m.boundaryElementCount) && token(in, m.boundarySegmentCount);
}

// Number, mark, x, y, z, roughness, an ignored number, depth, qx, qy.
HabitatNode* readNode(TextInput& in, const Shallow& physics) {
    // Status starts as kFloating and stays so unless readNodeRecordHead sets it; any read failure
    // returns null before anything is allocated.
    skipToNumber(in);
    std::int32_t number = 0;
    std::int32_t status = kFloating;
    double x = 0, y = 0, z = 0, roughness = 0, ignored = 0, depth = 0, qx = 0, qy = 0;
    if (readNodeRecordHead(in, number, status, x, y) != 0) return nullptr;
    if (!token(in, z) || !token(in, roughness) || !token(in, ignored) || !token(in, depth) ||
        !token(in, qx) || !token(in, qy))
        return nullptr;
    // The caller takes ownership; readModelInput appends it to the mesh's nodes.
    auto* node = new HabitatNode(physics, number, x, y, z, roughness, kChannelIndex, depth, qx, qy);
    node->status = status;
    return node;
}

// The first node of the list with a number, as a walk from the head finds it.
class NodesByNumber {
public:
    // emplace leaves an existing key alone, so a duplicated node number keeps the first node in
    // list order.
    explicit NodesByNumber(const ItemList& nodes) {
        byNumber_.reserve(static_cast<std::size_t>(nodes.count()));
        for (Node* n : each<Node>(nodes)) byNumber_.emplace(n->number, n);
    }
    Node* find(std::int32_t number) const {
        const auto it = byNumber_.find(number);
        return it != byNumber_.end() ? it->second : nullptr;
    }

private:
    std::unordered_map<std::int32_t, Node*> byNumber_;
};

// Segments of `boundarySegments` as a ring, with the first segment that starts
// at each node.
class BoundaryRing {
public:
    // Same rule as NodesByNumber: only the first segment starting at a node is kept, while ring_
    // holds every segment in list order.
    explicit BoundaryRing(const ItemList& segments) {
        for (RivBound* s : each<RivBound>(segments)) {
            firstFrom_.emplace(s->nodes[0], ring_.size());
            ring_.push_back(s);
        }
    }
    // Links every segment from the first that starts at `start` up to the next
    // that ends at `end`, going round at most once.
    void link(const Node* start, const Node* end, BoundarySegmentRecord* record) const {
        const auto it = firstFrom_.find(start);
        // A null start, or one that starts no segment, links nothing.
        if (start == nullptr || it == firstFrom_.end()) return;
        std::size_t i = it->second;
        // Bounded by the ring size: with 4 segments, starting at index 2 and no segment ending at
        // `end`, indices 2, 3, 0 and 1 are all linked.
        for (std::size_t steps = 0; steps < ring_.size(); ++steps) {
            // A later record overwrites the link of an earlier one on a shared segment.
            ring_[i]->record = record;
            if (ring_[i]->nodes[1] == end) return;
            i = i + 1 < ring_.size() ? i + 1 : 0;
        }
    }

private:
    std::vector<RivBound*> ring_;
    std::unordered_map<const Node*, std::size_t> firstFrom_;
};

// The pairs after the first '(' of a point-list file; a pair counts only when
// the stream is still good after it, so one cut by the end of the file is lost.
std::unique_ptr<ItemList> readPointList(const std::string& name, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path given(name);
    // A relative name is taken under `folder`; an absolute name, or any name when `folder` is
    // empty, is used as given.
    const fs::path path = given.is_absolute() || folder.empty() ? given : fs::path(folder) / given;
    std::error_code ec;
    // Only plain files: a device or a pipe could be read without end.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    std::string error;
    TextInput in = TextInput::fromFile(path.string(), error);
    // An open failure gives null, so the record keeps no point list.
    if (!error.empty()) return nullptr;
    auto points = std::make_unique<ItemList>();
    in.skipPast('(');
    std::int32_t number = 0;
    while (in.good()) {
        auto* pair = new PointPair;
        if (!token(in, pair->first)) {
            pair->number = PointPair::kPairFirstFailed;
        } else if (!token(in, pair->second)) {
            pair->number = PointPair::kPairSecondFailed;
        }
        // A pair that leaves the stream bad is freed rather than appended; the others are numbered
        // from 1 in file order.
        if (!in.good()) {
            delete pair;
            break;
        }
        pair->number = ++number;
        points->append(pair);
    }
    return points;
}

// Number, code, stage, QT, start node number, end node number, then after one
// separating character an optional file name up to the line end.
BoundarySegmentRecord* readRecord(TextInput& in, const NodesByNumber& nodes,
                                  const std::string& folder) {
    std::int32_t number = 0, code = 0, start = 0, end = 0;
    double stage = 0, discharge = 0;
    // Six values in this order; any failure returns null, leaving nothing allocated.
    if (!token(in, number) || !token(in, code) || !token(in, stage) || !token(in, discharge) ||
        !token(in, start) || !token(in, end))
        return nullptr;
    auto* record = new BoundarySegmentRecord;
    record->number = number;
    record->code = code;
    record->stage = stage;
    record->discharge = discharge;
    // Null when no node carries that number; BoundaryRing::link then does nothing for this record.
    record->startNode = nodes.find(start);
    record->endNode = nodes.find(end);
    // Exactly one character after the end node number is consumed; a newline, CRLF or end of input
    // means no file name, and anything else (for example the space in "7 12 flow.txt") is dropped
    // so the name starts right after it.
    const int c = in.get();
    bool lineEnd = c == '\n' || c == TextInput::kEnd;
    if (c == '\r' && in.peek() == '\n') {
        in.get();
        lineEnd = true;
    }
    if (!lineEnd) in.takeRestOfLine(record->fileName, kFileNameLength);
    if (!record->fileName.empty()) {
        record->hasFile = 1;
        record->nameEndsInR = record->fileName.back() == 'r' ? 1 : 0;
        // Stays null when the file is not a plain file or cannot be opened.
        record->points = readPointList(record->fileName, folder);
    }
    return record;
}

}  // namespace

ModelInputReadResult readModelInput(TextInput& in, ModelInput& input, const std::string& folder) {
    ModelInputReadResult result;
    Tin* mesh = input.mesh;
    // Both a missing mesh and a mesh whose physics is not Shallow end here with an error and
    // nothing read.
    const auto* physics = mesh != nullptr ? dynamic_cast<const Shallow*>(mesh->physics) : nullptr;
    if (physics == nullptr) {
        result.error = "no mesh with the Shallow physics to read into";
        return result;
    }
    // A header failure returns with no error text and complete left false, as every later section
    // failure does.
    if (!readHeader(in, input)) return result;

    for (std::int32_t i = 0; i < input.nodeCount; ++i) {
        HabitatNode* node = readNode(in, *physics);
        if (node == nullptr) return result;
        mesh->nodes.append(node);
        // lastNodeNumber only ever grows here, so it also covers any nodes already in the mesh.
        if (node->number > mesh->lastNodeNumber) mesh->lastNodeNumber = node->number;
        ++result.nodes;
    }
    for (std::int32_t i = 0; i < input.elementCount; ++i) {
        // Six integers and three reals per element line, none kept.
        if (!skipTokens<std::int32_t>(in, 6) || !skipTokens<double>(in, 3)) return result;
        ++result.elements;
    }

    const NodesByNumber nodes(mesh->nodes);
    for (std::int32_t i = 0; i < input.boundaryElementCount; ++i) {
        std::int32_t number = 0, first = 0, second = 0, code = 0;
        double a = 0, b = 0;
        // Layout: number, two ignored integers, the two node numbers, values a and b, five ignored
        // reals, the code, two ignored integers.
        if (!token(in, number) || !skipTokens<std::int32_t>(in, 2) || !token(in, first) ||
            !token(in, second) || !token(in, a) || !token(in, b) || !skipTokens<double>(in, 5) ||
            !token(in, code) || !skipTokens<std::int32_t>(in, 2))
            return result;
        ++result.boundaryElements;
        Node* start = nodes.find(first);
        Node* end = nodes.find(second);
        // The line is already consumed, so reading goes on with the next boundary element.
        if (start == nullptr || end == nullptr) {
            ++result.skippedBoundaryElements;
            continue;
        }
        // An inflow code keeps b, an outflow code keeps a, and any other code stores 0.
        const double value = isInflow(code) ? b : isOutflow(code) ? a : 0.0;
        auto* segment = new RivBound(number, start, end, code, value);
        if (hasSecondValue(code)) segment->secondValue = b;
        mesh->boundarySegments.append(segment);
    }

    const BoundaryRing ring(mesh->boundarySegments);
    for (std::int32_t i = 0; i < input.boundarySegmentCount; ++i) {
        BoundarySegmentRecord* record = readRecord(in, nodes, folder);
        if (record == nullptr) return result;
        input.segmentRecords.append(record);
        ring.link(record->startNode, record->endNode, record);
        ++result.records;
    }

    // Set complete only after the breaklines, so a stop in any earlier section leaves it false.
    result.breaklineCount = mesh->readBreaklines(in);
    result.complete = true;
    return result;
}

ModelInputReadResult readModelInputFile(const std::string& path, ModelInput& input,
                                        const std::string& folder) {
    std::string error;
    TextInput in = TextInput::fromFile(path, error);
    // An open failure is reported as error text and the input is left untouched.
    if (!error.empty()) {
        ModelInputReadResult result;
        result.error = std::move(error);
        return result;
    }
    return readModelInput(in, input, folder);
}

}  // namespace vorn
