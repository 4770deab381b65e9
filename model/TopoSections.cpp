// The three sections of a topography file: nodes, breaklines, boundary segments.
// Each reader leaves the stream just after its section, so the next one starts
// there; the writers produce what the readers read back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"
#include "model/Tin.h"
#include "model/WrittenSegments.h"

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
    // `numbers[i]` is the number of `nodes[i]`, in list order.
    NodeLookup(const std::vector<std::int32_t>& numbers, std::vector<Node*> nodes) {
        if (numbers.empty()) return;
        // Numbers as written, 1..N in list order, need no table at all.
        low_ = numbers.front();
        positional_ = true;
        for (std::size_t i = 0; i < numbers.size() && positional_; ++i)
            positional_ = numbers[i] == low_ + static_cast<std::int64_t>(i);
        if (positional_) {
            nodes_ = std::move(nodes);
            return;
        }
        std::int64_t high = low_;
        for (const std::int32_t n : numbers) {
            if (n < low_) low_ = n;
            if (n > high) high = n;
        }
        // Nearly dense numbers go into a table, scattered ones into a hash map.
        if (high - low_ < 4 * static_cast<std::int64_t>(numbers.size()) + 1024) {
            table_.assign(static_cast<std::size_t>(high - low_ + 1), nullptr);
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                Node*& slot = table_[static_cast<std::size_t>(numbers[i] - low_)];
                if (slot == nullptr) slot = nodes[i];
            }
        } else {
            map_.reserve(numbers.size());
            for (std::size_t i = 0; i < numbers.size(); ++i) map_.emplace(numbers[i], nodes[i]);
        }
    }

    static NodeLookup ofList(const ItemList& list) {
        std::vector<std::int32_t> numbers;
        std::vector<Node*> nodes;
        numbers.reserve(static_cast<std::size_t>(list.count()));
        nodes.reserve(static_cast<std::size_t>(list.count()));
        for (Node* n : each<Node>(list)) {
            numbers.push_back(n->number);
            nodes.push_back(n);
        }
        return NodeLookup(numbers, std::move(nodes));
    }

    Node* find(std::int32_t number) const {
        const std::int64_t i = number - low_;
        if (positional_)
            return i >= 0 && i < static_cast<std::int64_t>(nodes_.size())
                       ? nodes_[static_cast<std::size_t>(i)]
                       : nullptr;
        if (!table_.empty())
            return i >= 0 && i < static_cast<std::int64_t>(table_.size())
                       ? table_[static_cast<std::size_t>(i)]
                       : nullptr;
        const auto it = map_.find(number);
        return it != map_.end() ? it->second : nullptr;
    }

private:
    bool positional_ = false;
    std::int64_t low_ = 0;
    std::vector<Node*> nodes_;
    std::vector<Node*> table_;
    std::unordered_map<std::int32_t, Node*> map_;
};

}  // namespace

// The nodes readNodes read into an empty Tin, in list order, so that the
// breakline and boundary readers after it find nodes by number without a walk
// of the list (a walk of a million nodes costs about as much as reading a
// third of their records). Usable only while the node list and the stream are
// as the previous section reader left them.
struct TopoNodeNumbers {
    std::vector<std::int32_t> numbers;
    std::vector<Node*> nodes;
    std::optional<NodeLookup> lookup;  // made from the two above when first needed
    const TextInput* stream = nullptr;
    std::size_t position = 0;
    std::int32_t count = 0;
    const Item* head = nullptr;

    bool current(const ItemList& list, const TextInput& in) const {
        return stream == &in && position == in.position() && list.count() == count &&
               list.head() == head;
    }
    void leave(const ItemList& list, const TextInput& in) {
        stream = &in;
        position = in.position();
        count = list.count();
        head = list.head();
    }
};

namespace {

// Finds nodes by number for one segment section: through what readNodes kept
// when that is still current, else through one walk of the list, made at the
// first record. A node whose number changed meanwhile sends it to the walk.
class SectionNodes {
public:
    SectionNodes(const ItemList& list, std::shared_ptr<TopoNodeNumbers>& kept, const TextInput& in)
        : list_(list), kept_(kept) {
        if (kept_ && !kept_->current(list, in)) kept_.reset();
    }

    Node* find(std::int32_t number) {
        if (lookup_ == nullptr) {
            if (kept_) {
                if (!kept_->lookup) {
                    kept_->lookup.emplace(kept_->numbers, std::move(kept_->nodes));
                    kept_->numbers = {};
                }
                lookup_ = &*kept_->lookup;
            } else {
                walked_.emplace(NodeLookup::ofList(list_));
                lookup_ = &*walked_;
            }
        }
        Node* node = lookup_->find(number);
        if (node != nullptr && node->number != number && !walked_) {
            kept_.reset();
            walked_.emplace(NodeLookup::ofList(list_));
            lookup_ = &*walked_;
            node = lookup_->find(number);
        }
        return node;
    }

private:
    const ItemList& list_;
    std::shared_ptr<TopoNodeNumbers>& kept_;
    const NodeLookup* lookup_ = nullptr;
    std::optional<NodeLookup> walked_;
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

    topoNodeNumbers_.reset();
    TopoNodeNumbers* kept = nullptr;
    if (nodes.empty()) {
        topoNodeNumbers_ = std::make_shared<TopoNodeNumbers>();
        kept = topoNodeNumbers_.get();
        // A node record takes some 60 bytes; the estimate only saves regrowing.
        const std::size_t estimate = (in.size() - in.position()) / 48 + 16;
        kept->numbers.reserve(estimate);
        kept->nodes.reserve(estimate);
    }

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
            if (kept != nullptr) {
                kept->numbers.push_back(node->number);
                kept->nodes.push_back(node);
            }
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
    if (kept != nullptr) kept->leave(nodes, in);
    return nodes.count();
}

std::int32_t Tin::readBreaklines(TextInput& in) {
    SectionNodes byNumber(nodes, topoNodeNumbers_, in);
    // Only addBreakline changes the segment lists here, so the crossing checks
    // can go through a grid instead of testing every segment.
    const bool ownBatch = !segmentIndex_;
    if (ownBatch) beginSegmentBatch();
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
        Node* start = byNumber.find(first);
        Node* end = byNumber.find(second);
        if (start == nullptr || end == nullptr) {
            ++readReport.breaklineSectionsCutShort;
            result = -1;
            break;
        }
        if (addBreakline(new Segment(number, start, end), breaklines) == nullptr)
            ++readReport.refusedBreaklines;
    }
    if (ownBatch) endSegmentBatch();
    if (result == 0) {
        in.clear();  // the rest of a section cut short stays in the stream as it is
        result = breaklines.count();
    }
    if (topoNodeNumbers_) topoNodeNumbers_->leave(nodes, in);
    return result;
}

std::int32_t Tin::readBoundary(TextInput& in) {
    SectionNodes byNumber(nodes, topoNodeNumbers_, in);
    while (in.good()) {
        std::int32_t number = 0, first = 0, second = 0;
        if (!in.readInt(number) || !in.readInt(first) || !in.readInt(second)) break;
        Node* start = byNumber.find(first);
        Node* end = byNumber.find(second);
        Segment* segment = physics->readBoundarySegment(number, start, end, in);
        if (segment->number < 0) {
            delete segment;
            ++readReport.skippedBoundaryRecords;
        } else {
            boundarySegments.append(segment);
        }
    }
    in.clear();
    in.skipPast('.');
    topoNodeNumbers_.reset();  // the last section that needs it
    return boundarySegments.count();
}

namespace {

// Visits the nodes the scope writes, in the order they are written.
template <class Visit>
void forEachWrittenNode(Tin& tin, Tin::WriteScope scope, Visit visit) {
    const bool kept = scope == Tin::WriteScope::kept;
    for (ItemList* list : {&tin.nodes, &tin.newNodes}) {
        if (list == &tin.newNodes && !kept) break;
        for (Node* node : each<Node>(*list))
            if (!kept || node->status != kDeleted) visit(node);
    }
}

}  // namespace

void Tin::startNodeSection(TextOutput& out, WriteScope scope) const {
    // The segment sections after the nodes go on in this format too.
    if (!nodes.empty() || (scope == WriteScope::kept && !newNodes.empty()))
        out.setFixed().setPrecision(6);
}

void Tin::writeNodeRecord(TextOutput& out, const Node& node) const {
    out.integer(node.number, 5).put(' ');
    out.text(node.status == kFixed ? "x " : node.status == kSliding ? "s " : "  ");
    out.real(node.x, 14).put(' ').real(node.y, 14).put(' ');
    const int count = node.parameterCount();
    for (int i = 1; i <= count; ++i) out.real(node.parameter(i), 10).put(' ');
    if (keepComments && node.comment() != nullptr) writeComment(out, node.comment());
    out.endLine();
}

void Tin::endNodeSection(TextOutput& out) const {
    out.endLine().text("no more nodes.").endLine().endLine();
}

std::vector<Node*> Tin::numberNodesToWrite(WriteScope scope) {
    std::vector<Node*> written;
    written.reserve(static_cast<std::size_t>(nodes.count()) +
                    (scope == WriteScope::kept ? static_cast<std::size_t>(newNodes.count()) : 0));
    forEachWrittenNode(*this, scope, [&](Node* node) {
        written.push_back(node);
        node->number = static_cast<std::int32_t>(written.size());
    });
    return written;
}

void Tin::writeNodes(TextOutput& out, WriteScope scope) {
    startNodeSection(out, scope);
    std::int32_t position = 0;
    forEachWrittenNode(*this, scope, [&](Node* node) {
        // Segment records written later name nodes by these numbers.
        node->number = ++position;
        writeNodeRecord(out, *node);
    });
    endNodeSection(out);
}

void Tin::writeBreaklines(TextOutput& out, WriteScope scope) {
    const bool kept = scope == WriteScope::kept;
    const WrittenSegments written(*this, scope);
    for (const ItemList* list : {&breaklines, &newBreaklines}) {
        if (list == &newBreaklines && !kept) break;
        for (const Segment* segment : each<Segment>(*list)) {
            if (!written.writes(*segment)) continue;
            out.integer(segment->number, 5);
            out.nextInteger(numberOf(segment->nodes[0]), 10)
                .nextInteger(numberOf(segment->nodes[1]), 10);
            out.endLine();
        }
    }
    out.endLine().text("no more breakline segments.").endLine().endLine();
}

void Tin::writeBoundary(TextOutput& out, WriteScope scope) {
    const WrittenSegments written(*this, scope);
    for (const Segment* segment : each<Segment>(boundarySegments))
        if (written.writes(*segment)) physics->writeBoundarySegment(out, *segment);
    out.endLine().text("no more boundary segments.").endLine().endLine();
}

}  // namespace vorn
