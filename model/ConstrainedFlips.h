#pragma once
#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorn {

class Node;
class Tin;
class Triangle;

// Making a segment between two nodes a triangle side by flipping, and putting
// the constrained Delaunay property back afterwards. Both breaklines and
// boundary loops go through here. No node is ever added, and every decision is
// an exact orientation or incircle test.

// A side by its end nodes, with a triangle that had it when it was recorded
// (checked before use: later flips may have taken the side away).
struct SideRef {
    Node* p;
    Node* q;
    Triangle* hint;
};

// Sides that flips must leave in place, in either direction: the breakline
// pieces made sides so far.
class KeptSides {
public:
    void insert(const Node* a, const Node* b) { sides_.insert(key(a, b)); }
    void erase(const Node* a, const Node* b) { sides_.erase(key(a, b)); }
    bool contains(const Node* a, const Node* b) const { return sides_.count(key(a, b)) != 0; }
    std::size_t size() const { return sides_.size(); }

private:
    using Key = std::pair<const Node*, const Node*>;
    static Key key(const Node* a, const Node* b) {
        return std::less<const Node*>{}(a, b) ? Key{a, b} : Key{b, a};
    }
    struct Hash {
        std::size_t operator()(const Key& k) const {
            const std::size_t h = std::hash<const Node*>{}(k.first);
            return h ^ (std::hash<const Node*>{}(k.second) + 0x9e3779b97f4a7c15ULL + (h << 6) +
                        (h >> 2));
        }
    };
    std::unordered_set<Key, Hash> sides_;
};

// How an attempt to make a to b a side ended.
struct SideFlip {
    enum Kind {
        side,         // a to b is a triangle side now
        throughNode,  // `node` lies exactly on the open segment; nothing was flipped
        blocked       // a linked boundary segment, a kept side or the hull is in the way
    };
    Kind kind = blocked;
    Node* node = nullptr;  // throughNode: the first such node seen from a
};

// Makes a to b a triangle side by flipping the sides it crosses (Sloan: a
// crossed side whose two triangles form a strictly convex quadrilateral is
// flipped, and its new diagonal joins the queue when it still crosses; one that
// cannot be flipped yet waits at the back). With no node on the segment this
// always ends, and no triangle ever turns over. The sides of every
// quadrilateral flipped are appended to `changed` when it is given: those are
// the only sides whose Delaunay test may have changed.
SideFlip flipToSide(Tin& tin, Node* a, Node* b, const KeptSides* kept,
                    std::vector<Triangle*>& scratch, std::vector<SideRef>* changed);

// Lawson flips, starting from the sides in `pending` and spreading to the
// sides of each quadrilateral flipped, until every side reached is locally
// Delaunay, kept, or a linked boundary segment (which is not a triangle
// neighbour, so it is never flipped). Each flip lowers the lifted surface, so
// this ends. Empties `pending`.
void restoreDelaunay(Tin& tin, std::vector<SideRef>& pending, const KeptSides& kept,
                     std::vector<Triangle*>& scratch);

}  // namespace vorn
