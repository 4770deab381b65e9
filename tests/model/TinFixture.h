#pragma once
// A bed Tin and the checks that the breakline, boundary and query tests share. Every check here
// looks at the triangles themselves, never at what an operation reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Node.h"
#include "model/RandomSource.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TinValidation.h"
#include "model/Triangle.h"

namespace vorn::testing {

struct Xyz {
    double x, y, z;
};

class TinFixture : public ::testing::Test {
protected:
    Node* addNode(double x, double y, double z = 0) {
        Node* n = tin.newNode(x, y);
        n->setPosition(x, y, z);
        return n;
    }

    std::vector<Node*> addNodes(const std::vector<Xyz>& points) {
        std::vector<Node*> made;
        for (const Xyz& p : points) made.push_back(addNode(p.x, p.y, p.z));
        return made;
    }

    // Commits the pending nodes without renumbering surprises for the caller:
    // nodes keep their pointers, numbers become 1..N.
    void commit() { tin.commitNewNodes(); }

    // True when some triangle has a and b as consecutive corners.
    bool isSide(const Node* a, const Node* b) const {
        for (const Triangle* t : each<Triangle>(tin.triangles))
            for (int i = 0; i < 3; ++i) {
                const Node* p = t->nodes[i];
                const Node* q = t->nodes[(i + 1) % 3];
                if ((p == a && q == b) || (p == b && q == a)) return true;
            }
        return false;
    }

    void expectValid(bool requireDelaunay = true) {
        const auto problems = validate(tin, requireDelaunay);
        EXPECT_TRUE(problems.empty())
            << problems.size()
            << " problems, first: " << (problems.empty() ? "" : problems.front());
    }

    Shallow shallow;
    Tin tin{shallow};
};

// Deterministic points spread over [x0, x1] x [y0, y1].
inline std::vector<Xyz> scatter(int n, double x0, double y0, double x1, double y1,
                                std::uint32_t seed) {
    MinstdRandom r(seed);
    auto unit = [&r] { return static_cast<double>(r.draw() % 1000003) / 1000003.0; };
    std::vector<Xyz> out;
    for (int i = 0; i < n; ++i) {
        const double x = x0 + (x1 - x0) * unit();
        const double y = y0 + (y1 - y0) * unit();
        out.push_back({x, y, x * 0.01 + y * y * 0.001});
    }
    return out;
}

}  // namespace vorn::testing
