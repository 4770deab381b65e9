#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vorn {

class Element;
class Node;
class Tin;
class Triangle;

// The triangles a local edit of a Tin changed, as they were before and after,
// so that the edit can be undone and redone without copying the Tin: a node
// put into a triangulation touches a handful of triangles of millions.
//
// Use: recordBefore with the triangles the edit may change (see Tin::insertNode),
// make the edit, then recordAfter. Between undo and redo the Tin must be as
// the other left it (the undo stack keeps that order). Triangles the edit
// appended belong to the delta while it is undone and are freed with it.
class TriangleDelta {
public:
    TriangleDelta() = default;
    TriangleDelta(const TriangleDelta&) = delete;
    TriangleDelta& operator=(const TriangleDelta&) = delete;
    ~TriangleDelta();

    // `touched`: every triangle the edit may change in place; their
    // neighbours are recorded with them, since relinking changes those too.
    void recordBefore(Tin& tin, const std::vector<Triangle*>& touched);
    // After the edit: the triangles appended since recordBefore and the state
    // of every triangle recorded. False when the edit changed a triangle
    // recordBefore was not given (around `placed`, the node put in), when
    // undo could not restore it.
    bool recordAfter(Tin& tin, Node* placed);

    // Forgets what was recorded, the edit staying made: empty() then.
    void clear();
    void undo(Tin& tin);
    void redo(Tin& tin);
    bool empty() const { return before_.empty(); }
    // The triangles the edit changed in place, and those it appended.
    std::vector<const Triangle*> changedTriangles() const;
    const std::vector<Triangle*>& addedTriangles() const { return added_; }
    std::size_t bytes() const;

private:
    struct TriangleState {
        Triangle* triangle;
        Node* nodes[3];
        Element* neighbours[3];
        std::int32_t status;
    };
    struct Hint {
        Node* node;
        Triangle* element;
    };
    static TriangleState stateOf(Triangle* t);
    static void restore(const std::vector<TriangleState>& states, const std::vector<Hint>& hints);
    void recordHints(std::vector<Hint>& hints) const;

    std::unordered_set<const Triangle*> recorded_;
    std::vector<TriangleState> before_;
    std::vector<TriangleState> after_;
    std::vector<Hint> hintsBefore_;
    std::vector<Hint> hintsAfter_;
    std::vector<Triangle*> added_;
    std::int32_t countBefore_ = 0;
    Triangle* cursorBefore_ = nullptr;
    Triangle* cursorAfter_ = nullptr;
    bool undone_ = false;
};

}  // namespace vorn
