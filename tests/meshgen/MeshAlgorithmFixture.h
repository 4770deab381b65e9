#pragma once
// A mesh and a planar bed, so that hand-worked positions can be compared closely.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TinValidation.h"
#include "model/Triangle.h"

namespace vorn::testing {

struct Xy {
    double x, y;
};

class MeshAlgorithmFixture : public ::testing::Test {
protected:
    Node* meshNode(double x, double y, std::int32_t status = kFloating, double z = 0.0) {
        Node* n = mesh.newNode(x, y);
        n->setPosition(x, y, z);
        n->status = status;
        return n;
    }

    std::vector<Node*> meshNodes(const std::vector<Xy>& points, std::int32_t status) {
        std::vector<Node*> made;
        for (const Xy& p : points) made.push_back(meshNode(p.x, p.y, status));
        return made;
    }

    // Boundary segments through the nodes in order, closed, after those already there.
    void loop(const std::vector<Node*>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            mesh.boundarySegments.append(
                shallow.makeBoundarySegment(mesh.boundarySegments.count() + 1, nodes[i],
                                            nodes[(i + 1) % nodes.size()], nullptr));
    }

    // Commits the nodes, triangulates and conforms to the loops.
    void triangulateMesh() {
        mesh.commitNewNodes();
        mesh.enforceBoundary();
        ASSERT_TRUE(mesh.nonConformingBoundary.empty());
    }

    // The bed z = z0 + gx x + gy y on a unit grid over [x0, x1] x [y0, y1].
    void planarBed(double x0, double y0, double x1, double y1, double z0, double gx, double gy) {
        plane_ = {z0, gx, gy};
        for (double x = x0; x <= x1; x += 1.0)
            for (double y = y0; y <= y1; y += 1.0) {
                Node* n = bed.newNode(x, y);
                n->setPosition(x, y, bedZ(x, y));
            }
        bed.commitNewNodes();
        bed.triangulate();
    }
    double bedZ(double x, double y) const { return plane_[0] + plane_[1] * x + plane_[2] * y; }

    Triangle* triangleWith(const Node* a, const Node* b, const Node* c) const {
        for (Triangle* t : each<Triangle>(mesh.triangles))
            if (t->indexOfNode(a) >= 0 && t->indexOfNode(b) >= 0 && t->indexOfNode(c) >= 0)
                return t;
        return nullptr;
    }

    void expectSound(const Tin& tin) {
        const std::vector<std::string> problems = validate(tin, false);
        EXPECT_TRUE(problems.empty())
            << problems.size()
            << " problems, first: " << (problems.empty() ? "" : problems.front());
    }

    Shallow shallow;
    Tin mesh{shallow};
    Tin bed{shallow};

private:
    std::array<double, 3> plane_{0, 0, 0};
};

}  // namespace vorn::testing
