/*
 * Checks that each physics object, Shallow or Ice, builds nodes and boundary segments of its own
 * kind. makeNode must return the matching node type with its default fields. With
 * makeBoundarySegment, the segment kind follows the physics, while the condition code and value
 * follow the template, whichever kind the template is.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/Ice.h"
#include "model/IceBound.h"
#include "model/IceNode.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"

namespace {

using namespace vorn;

TEST(Physics, MakeNodeGivesTheKindWithDefaults) {
    const Shallow shallow;
    const Ice ice;
    // The first argument, 4, becomes number, the second, 1, shows up as workX and the fourth, 3,
    // as z; the new node has roughness 0.1, depth 1 and qx, qy at zero.
    std::unique_ptr<Node> bed(shallow.makeNode(4, 1, 2, 3));
    auto* s = dynamic_cast<ShallowNode*>(bed.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->number, 4);
    EXPECT_EQ(s->workX, 1.0);
    EXPECT_EQ(s->z, 3.0);
    EXPECT_EQ(s->roughness, 0.1);
    EXPECT_EQ(s->depth, 1.0);
    EXPECT_EQ(s->qx, 0.0);
    EXPECT_EQ(s->qy, 0.0);

    std::unique_ptr<Node> cover(ice.makeNode(5, 1, 2, 100));
    auto* i = dynamic_cast<IceNode*>(cover.get());
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->number, 5);
    EXPECT_EQ(i->thickness, 1.0);
    EXPECT_EQ(i->iceRoughness, 0.1);
}

// Code and value of a boundary segment of either kind.
struct Condition {
    int code;
    double value;
};

// Reads code and value from either segment kind; {-1, -1} marks neither kind, so a wrong kind also
// fails the value checks.
Condition conditionOf(const Segment* s) {
    if (const auto* r = dynamic_cast<const RivBound*>(s)) {
        return {r->code, r->value};
    }
    const auto* i = dynamic_cast<const IceBound*>(s);
    return i != nullptr ? Condition{i->code, i->value} : Condition{-1, -1};
}

TEST(Physics, MakeBoundarySegmentCopiesTheTemplateCondition) {
    const Shallow shallow;
    const Ice ice;
    Node a(1, 0, 0, 0), b(2, 1, 0, 0);
    const RivBound outflow(1, &a, &b, 3, 12.5);
    const IceBound iceInflow(2, &a, &b, 1, 4.0);
    const Segment plain(3, &a, &b);

    struct Case {
        const char* what;
        const Physics& physics;
        const Segment* templ;
        Condition expected;
    };
    // A null or plain template gives code 0 and value 0; a template of either kind passes its
    // condition on, so an ice template still yields a RivBound from shallow.
    const Case cases[] = {
        {"bed, no template", shallow, nullptr, {0, 0.0}},
        {"bed, bed template", shallow, &outflow, {3, 12.5}},
        {"bed, ice template", shallow, &iceInflow, {1, 4.0}},
        {"bed, plain segment", shallow, &plain, {0, 0.0}},
        {"ice, no template", ice, nullptr, {0, 0.0}},
        {"ice, bed template", ice, &outflow, {3, 12.5}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Segment> s(c.physics.makeBoundarySegment(7, &a, &b, c.templ));
        // Comparing addresses picks the expected kind: shallow must give a RivBound, ice an
        // IceBound.
        const bool rightKind = &c.physics == &shallow ? dynamic_cast<RivBound*>(s.get()) != nullptr
                                                      : dynamic_cast<IceBound*>(s.get()) != nullptr;
        EXPECT_TRUE(rightKind) << c.what;
        EXPECT_EQ(s->number, 7) << c.what;
        EXPECT_EQ(s->node(0), &a) << c.what;
        EXPECT_EQ(s->node(1), &b) << c.what;
        EXPECT_EQ(s->boundaryCode(), c.expected.code) << c.what;
        const Condition got = conditionOf(s.get());
        EXPECT_EQ(got.code, c.expected.code) << c.what;
        EXPECT_EQ(got.value, c.expected.value) << c.what;
    }
    std::unique_ptr<Segment> riv(shallow.makeBoundarySegment(8, &a, &b, nullptr));
    // The cast relies on shallow giving a RivBound, as the loop checked; with no template, the
    // extra fields start at zero and null.
    const auto* r = static_cast<RivBound*>(riv.get());
    EXPECT_EQ(r->secondValue, 0.0);
    EXPECT_EQ(r->record, nullptr);
}

}  // namespace
