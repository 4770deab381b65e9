// The three sections of a topography file: nodes, breaklines, boundary segments.
// Each reader leaves the stream just after its section, so the next one starts
// there; the writers produce what the readers read back.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"
#include "model/Tin.h"

namespace vorn {

namespace {

// Comments longer than this are cut when read.
constexpr std::size_t kCommentLength = 20;

bool isDigit(int c) { return c >= '0' && c <= '9'; }

std::int32_t numberOf(const Node* node) { return node != nullptr ? node->number : -1; }

// The first node in list order with a given number, as a walk of the list from
// its head would find it, without walking a million nodes per record.
class NodeLookup {
public:
    explicit NodeLookup(const ItemList& nodes) {
        if (nodes.empty()) return;
        std::int64_t low = nodes.head()->number;
        std::int64_t high = low;
        for (const Item* n = nodes.head(); n != nullptr; n = n->next) {
            if (n->number < low) low = n->number;
            if (n->number > high) high = n->number;
        }
        // Numbers as written (1..N) or nearly so go into a table; scattered ones
        // into a hash map.
        if (high - low < 4 * static_cast<std::int64_t>(nodes.count()) + 1024) {
            low_ = low;
            table_.assign(static_cast<std::size_t>(high - low + 1), nullptr);
            for (Item* n = nodes.head(); n != nullptr; n = n->next) {
                Node*& slot = table_[static_cast<std::size_t>(n->number - low)];
                if (slot == nullptr) slot = static_cast<Node*>(n);
            }
        } else {
            map_.reserve(static_cast<std::size_t>(nodes.count()));
            for (Item* n = nodes.head(); n != nullptr; n = n->next)
                map_.emplace(n->number, static_cast<Node*>(n));
        }
    }

    Node* find(std::int32_t number) const {
        if (!table_.empty()) {
            const std::int64_t i = number - low_;
            return i >= 0 && i < static_cast<std::int64_t>(table_.size())
                       ? table_[static_cast<std::size_t>(i)]
                       : nullptr;
        }
        const auto it = map_.find(number);
        return it != map_.end() ? it->second : nullptr;
    }

private:
    std::int64_t low_ = 0;
    std::vector<Node*> table_;
    std::unordered_map<std::int32_t, Node*> map_;
};

// After a node record: the editors keep what follows a separating character up
// to the line end as the node's comment (its first kCommentLength characters);
// the mesh generator drops the rest of the line.
void finishNodeLine(TextInput& in, Node& node, bool keepComments, std::string& comment) {
    if (!keepComments) {
        in.skipLine();
        return;
    }
    const int c = in.get();
    if (c == '\n' || c == TextInput::kEnd) return;
    if (c == '\r' && in.peek() == '\n') {
        in.get();
        return;
    }
    if (in.consumeLineEnd() || in.peek() == TextInput::kEnd) return;
    in.takeRestOfLine(comment, kCommentLength);
    node.setComment(comment.c_str());
}

// A comment is written as is, except that a line feed inside it would end the
// record early and is written as a space. (A carriage return may stay: only one
// right before a line feed belongs to the line end.)
void writeComment(TextOutput& out, const char* comment) {
    for (const char* p = comment; *p != '\0'; ++p) out.put(*p == '\n' ? ' ' : *p);
}

}  // namespace

std::int32_t Tin::readNodes(TextInput& in) {
    // Brackets between node records draw polylines through the nodes after them:
    // "(" ")" open, "[" "]" closed, "{" "}" closed and also a boundary loop.
    enum class Polyline { kOutside, kOpened, kOpen };
    Polyline polyline = Polyline::kOutside;
    bool boundaryLoop = false;
    Node* firstVertex = nullptr;
    Node* previousVertex = nullptr;
    std::string comment;

    auto addBreaklineSegment = [&](Node* from, Node* to) {
        if (addBreakline(new Segment(breaklines.count() + 1, from, to), breaklines) == nullptr)
            ++readReport.refusedBreaklines;
    };
    auto addBoundarySegment = [&](Node* from, Node* to) {
        boundarySegments.append(
            physics->makeBoundarySegment(boundarySegments.count() + 1, from, to, nullptr));
    };

    std::int32_t read = 0;
    for (;;) {
        const int c = in.peek();
        if (c == TextInput::kEnd) break;
        if (isDigit(c)) {
            Node* node = physics->readNode(in);
            if (node->number < 0) {
                in.clear();
                in.skipLine();
                delete node;
                ++readReport.skippedNodeRecords;
                continue;
            }
            finishNodeLine(in, *node, keepComments, comment);
            nodes.append(node);
            if (node->number > lastNodeNumber) lastNodeNumber = node->number;
            if (polyline == Polyline::kOpened) {
                firstVertex = node;
                polyline = Polyline::kOpen;
            } else if (polyline == Polyline::kOpen) {
                addBreaklineSegment(previousVertex, node);
                if (boundaryLoop) addBoundarySegment(previousVertex, node);
            }
            previousVertex = node;
            if (progress && (++read & 0xFFFF) == 0)
                progress("Reading nodes",
                         static_cast<double>(in.position()) / static_cast<double>(in.size()));
            continue;
        }
        in.get();
        if (c == '.') break;
        switch (c) {
            case '{':
                boundaryLoop = true;
                [[fallthrough]];
            case '(':
            case '[':
                polyline = Polyline::kOpened;
                break;
            case ')':
                polyline = Polyline::kOutside;
                break;
            case ']':
            case '}':
                // A closing bracket with no vertex read since the opening one
                // closes nothing.
                if (polyline == Polyline::kOpen) {
                    addBreaklineSegment(previousVertex, firstVertex);
                    if (c == '}') addBoundarySegment(previousVertex, firstVertex);
                }
                polyline = Polyline::kOutside;
                boundaryLoop = false;
                break;
            default:
                break;  // terminator text, blanks and line ends
        }
    }
    return nodes.count();
}

std::int32_t Tin::readBreaklines(TextInput& in) {
    std::optional<NodeLookup> lookup;  // made at the first record
    // Only addBreakline changes the segment lists here, so the crossing checks
    // can go through a grid instead of testing every segment.
    const bool ownBatch = !segmentIndex_;
    std::int32_t result = 0;
    int last = 0;
    while (in.good() && last != '.') {
        if (!isDigit(in.peek())) {
            last = in.get();
            continue;
        }
        std::int32_t number = 0, first = 0, second = 0;
        if (!in.readInt(number) || !in.readInt(first) || !in.readInt(second)) break;
        last = '0';
        if (!lookup) {
            lookup.emplace(nodes);
            if (ownBatch) beginSegmentBatch();
        }
        Node* start = lookup->find(first);
        Node* end = lookup->find(second);
        if (start == nullptr || end == nullptr) {
            ++readReport.breaklineSectionsCutShort;
            result = -1;
            break;
        }
        if (addBreakline(new Segment(number, start, end), breaklines) == nullptr)
            ++readReport.refusedBreaklines;
    }
    if (ownBatch) endSegmentBatch();
    if (result < 0) return result;  // the rest of the section stays in the stream
    in.clear();
    return breaklines.count();
}

std::int32_t Tin::readBoundary(TextInput& in) {
    std::optional<NodeLookup> lookup;
    while (in.good()) {
        std::int32_t number = 0, first = 0, second = 0;
        if (!in.readInt(number) || !in.readInt(first) || !in.readInt(second)) break;
        if (!lookup) lookup.emplace(nodes);
        Segment* segment =
            physics->readBoundarySegment(number, lookup->find(first), lookup->find(second), in);
        if (segment->number < 0) {
            delete segment;
            ++readReport.skippedBoundaryRecords;
        } else {
            boundarySegments.append(segment);
        }
    }
    in.clear();
    in.skipPast('.');
    return boundarySegments.count();
}

void Tin::writeNodes(TextOutput& out) {
    if (!nodes.empty()) out.setFixed().setPrecision(6);
    std::int32_t position = 0;
    for (Node* node : each<Node>(nodes)) {
        // Segment records written later name nodes by these numbers.
        node->number = ++position;
        out.integer(node->number, 5).put(' ');
        out.text(node->status == kFixed ? "x " : node->status == kSliding ? "s " : "  ");
        out.real(node->x, 14).put(' ').real(node->y, 14).put(' ');
        const int count = node->parameterCount();
        for (int i = 1; i <= count; ++i) out.real(node->parameter(i), 10).put(' ');
        if (keepComments && node->comment() != nullptr) writeComment(out, node->comment());
        out.endLine();
    }
    out.endLine().text("no more nodes.").endLine().endLine();
}

void Tin::writeBreaklines(TextOutput& out) {
    for (const Segment* segment : each<Segment>(breaklines)) {
        out.integer(segment->number, 5);
        out.integer(numberOf(segment->nodes[0]), 10).integer(numberOf(segment->nodes[1]), 10);
        out.endLine();
    }
    out.endLine().text("no more breakline segments.").endLine().endLine();
}

void Tin::writeBoundary(TextOutput& out) {
    for (const Segment* segment : each<Segment>(boundarySegments))
        physics->writeBoundarySegment(out, *segment);
    out.endLine().text("no more boundary segments.").endLine().endLine();
}

}  // namespace vorn
