// Tin::triangulate checked against CGAL's Delaunay triangulation of the same
// stored positions, on point sets in general position and on the degenerate
// sets that surveys produce (grids, straight lines, cocircular rings, clusters
// of near-duplicates), near the origin and in UTM-sized coordinates.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TinValidation.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;

using Triple = std::array<std::int32_t, 3>;

struct XY {
    double x, y;
};

Triple sorted(Triple t) {
    std::sort(t.begin(), t.end());
    return t;
}

// Our triangles as sorted node-number triples, in sorted order.
std::vector<Triple> ourTriangles(const Tin& tin) {
    std::vector<Triple> out;
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        out.push_back(sorted({t->nodes[0]->number, t->nodes[1]->number, t->nodes[2]->number}));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// CGAL's Delaunay triangulation of the kept nodes' stored positions.
struct Oracle {
    Delaunay dt;
    std::vector<Triple> triangles;

    explicit Oracle(const Tin& tin) {
        std::vector<std::pair<Kernel::Point_2, std::int32_t>> points;
        for (const Node* n : each<Node>(tin.nodes)) {
            points.emplace_back(Kernel::Point_2(n->x, n->y), n->number);
        }
        dt.insert(points.begin(), points.end());
        for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
            triangles.push_back(
                sorted({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()}));
        }
        std::sort(triangles.begin(), triangles.end());
    }

    // True when some interior edge has four exactly cocircular corners, so that
    // the Delaunay triangulation is not unique and either diagonal is correct.
    bool hasCocircularQuadruple() const {
        for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
            const auto f = e->first;
            const auto g = f->neighbor(e->second);
            if (dt.is_infinite(f) || dt.is_infinite(g)) continue;
            const auto opposite = g->vertex(g->index(f))->point();
            if (dt.side_of_oriented_circle(f, opposite) == CGAL::ON_ORIENTED_BOUNDARY) {
                return true;
            }
        }
        return false;
    }
};

// Fills a Tin with the points (z = index) and triangulates it.
struct Triangulated {
    Shallow physics;
    Tin tin{physics};
    std::int32_t triangleCount = 0;

    explicit Triangulated(const std::vector<XY>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            Node* n = tin.newNode(points[i].x, points[i].y);
            n->z = static_cast<double>(i);
        }
        tin.commitNewNodes();
        triangleCount = tin.triangulate();
    }
};

void expectValidAndStoredPositionsKept(const Triangulated& t, const std::vector<XY>& points) {
    const std::vector<std::string> problems = validate(t.tin);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    EXPECT_EQ(t.triangleCount, t.tin.triangles.count());
    EXPECT_EQ(t.tin.nodes.count() + t.tin.setAsideNodes.count(),
              static_cast<std::int32_t>(points.size()));
    for (const Node* n : each<Node>(t.tin.nodes)) {
        const XY& p = points[static_cast<std::size_t>(n->z)];
        ASSERT_TRUE(n->x == p.x && n->y == p.y) << "stored position changed, node " << n->number;
        ASSERT_NE(n->status, kDeleted);
    }
    for (const Node* n : each<Node>(t.tin.setAsideNodes)) ASSERT_EQ(n->status, kDeleted);
}

// Equal to CGAL's triangulation of the same stored positions; where those
// have exactly cocircular quadruples either choice of diagonal is accepted
// (validate() has already checked that ours is locally Delaunay).
void expectSameAsOracle(const Tin& tin) {
    const Oracle oracle(tin);
    const std::vector<Triple> ours = ourTriangles(tin);
    EXPECT_EQ(ours.size(), oracle.triangles.size());
    if (ours != oracle.triangles) {
        EXPECT_TRUE(oracle.hasCocircularQuadruple())
            << "triangles differ from the reference although the Delaunay triangulation is unique";
    }
}

std::vector<XY> shifted(std::vector<XY> points, double dx, double dy) {
    for (XY& p : points) {
        p.x += dx;
        p.y += dy;
    }
    return points;
}

std::vector<XY> uniform(int n, std::uint64_t seed, double size) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(0.0, size);
    std::vector<XY> out(static_cast<std::size_t>(n));
    for (XY& p : out) p = {u(gen), u(gen)};
    return out;
}

// ---------------------------------------------------------------------------
// General position: the triangulation is unique, so it must equal CGAL's.

struct RandomCase {
    int size;
    double originX, originY;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << c.size << " points at (" << c.originX << ", " << c.originY << ")";
}

class RandomPoints : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomPoints, EqualsReferenceDelaunay) {
    const RandomCase c = GetParam();
    const auto points = shifted(uniform(c.size, 1000 + static_cast<std::uint64_t>(c.size), 1000.0),
                                c.originX, c.originY);
    const Triangulated t(points);
    expectValidAndStoredPositionsKept(t, points);
    EXPECT_EQ(t.tin.setAsideNodes.count(), 0);
    const Oracle oracle(t.tin);
    EXPECT_EQ(ourTriangles(t.tin), oracle.triangles);
}

std::vector<RandomCase> randomCases() {
    std::vector<RandomCase> out;
    for (int n : {3, 4, 10, 100, 1000, 10000, 100000}) {
        out.push_back({n, 0.0, 0.0});
        out.push_back({n, 500000.0, 5000000.0});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomPoints, ::testing::ValuesIn(randomCases()),
                         [](const auto& p) {
                             return std::to_string(p.param.size) +
                                    (p.param.originX == 0.0 ? "_origin" : "_utm");
                         });

TEST(TriangulateThreeNodes, OneCounterClockwiseTriangleInAnyOrder) {
    const std::vector<XY> orders[] = {{{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {0, 1}, {1, 0}}};
    for (const auto& points : orders) {
        const Triangulated t(points);
        expectValidAndStoredPositionsKept(t, points);
        ASSERT_EQ(t.triangleCount, 1);
        const Triangle* tri = static_cast<const Triangle*>(t.tin.triangles.head());
        EXPECT_GT((tri->nodes[1]->x - tri->nodes[0]->x) * (tri->nodes[2]->y - tri->nodes[0]->y) -
                      (tri->nodes[1]->y - tri->nodes[0]->y) * (tri->nodes[2]->x - tri->nodes[0]->x),
                  0.0);
    }
}

// ---------------------------------------------------------------------------
// Degenerate sets: exact ties are decided the same way every time, and the
// result is a valid Delaunay triangulation of the stored positions with no
// zero-area triangle.

std::vector<XY> grid(int nx, int ny, double spacing) {
    std::vector<XY> out;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) out.push_back({i * spacing, j * spacing});
    }
    return out;
}

std::vector<XY> line(int n) {
    std::vector<XY> out;  // exactly collinear: y = 0.5 x + 3 with integer x
    for (int i = 0; i < n; ++i) out.push_back({2.0 * i, i + 3.0});
    return out;
}

// The line with one node off it: a fan of triangles, none of zero area.
std::vector<XY> lineAndApex(int n) {
    std::vector<XY> out = line(n);
    out.push_back({7.0, 100.0});
    return out;
}

// Survey rows: points along straight lines at survey coordinates, written in
// decimal, so that each row is collinear only to within about 1e-10, plus
// scattered points between the rows.
std::vector<XY> surveyRows(std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<XY> out;
    for (int row = 0; row < 12; ++row) {
        const double x0 = 512345.678 + 3.1 * row, y0 = 5123456.789 + 17.3 * row;
        const double dx = 0.7071, dy = 0.3141 + 0.01 * row;
        for (int i = 0; i < 150; ++i) {
            // Rounded to the millimetre, as survey files hold them.
            out.push_back({std::round((x0 + i * dx) * 1000.0) / 1000.0,
                           std::round((y0 + i * dy) * 1000.0) / 1000.0});
        }
    }
    for (int i = 0; i < 500; ++i)
        out.push_back({512345.0 + 140.0 * u(gen), 5123456.0 + 260.0 * u(gen)});
    return out;
}

std::vector<XY> cocircularRings() {
    // Circles with integer radii through integer points, so the points are
    // exactly cocircular: radius 5 (12 points), 25 (20 points) and 65 (36 points),
    // all around one centre, plus the centre itself.
    std::vector<XY> out{{0, 0}};
    for (int r : {5, 25, 65}) {
        for (int a = -r; a <= r; ++a) {
            const int b2 = r * r - a * a;
            const int b = static_cast<int>(std::lround(std::sqrt(b2)));
            if (b * b != b2) continue;
            out.push_back({double(a), double(b)});
            if (b != 0) out.push_back({double(a), double(-b)});
        }
    }
    return out;
}

std::vector<XY> nearDuplicateClusters(std::uint64_t seed) {
    // 300 clusters of 1 to 6 points, each cluster within a 0.0001 square.
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> centre(0.0, 200.0);
    std::uniform_real_distribution<double> offset(0.0, 0.0001);
    std::vector<XY> out;
    for (int c = 0; c < 300; ++c) {
        const double cx = centre(gen), cy = centre(gen);
        const int k = 1 + static_cast<int>(gen() % 6);
        for (int i = 0; i < k; ++i) out.push_back({cx + offset(gen), cy + offset(gen)});
    }
    return out;
}

struct DegenerateSet {
    std::string name;
    std::vector<XY> points;
    bool hasNearDuplicates;
};

std::vector<DegenerateSet> degenerateSets() {
    std::vector<DegenerateSet> base = {
        {"grid3x3", grid(3, 3, 1.0), false},      {"grid60x40", grid(60, 40, 1.0), false},
        {"fineGrid", grid(30, 30, 0.001), false}, {"lineAndOneMore", lineAndApex(500), false},
        {"rings", cocircularRings(), false},      {"clusters", nearDuplicateClusters(9), true},
        {"surveyRows", surveyRows(7), false},
    };
    std::vector<DegenerateSet> out = base;
    for (const DegenerateSet& s : base) {
        out.push_back(
            {s.name + "_utm", shifted(s.points, 500000.0, 5000000.0), s.hasNearDuplicates});
    }
    return out;
}

TEST(TriangulateDegenerate, ValidAndEqualToTheReference) {
    for (const DegenerateSet& set : degenerateSets()) {
        SCOPED_TRACE(set.name);
        const Triangulated t(set.points);
        expectValidAndStoredPositionsKept(t, set.points);
        expectSameAsOracle(t.tin);
        if (!set.hasNearDuplicates) {
            EXPECT_EQ(t.tin.setAsideNodes.count(), 0);
        }
    }
}

TEST(TriangulateDegenerate, TheSameInputGivesTheSameTrianglesEveryTime) {
    const auto points = shifted(grid(40, 40, 2.0), 500000.0, 5000000.0);
    const Triangulated first(points);
    const Triangulated second(points);
    expectValidAndStoredPositionsKept(first, points);
    EXPECT_EQ(ourTriangles(first.tin), ourTriangles(second.tin));
}

// A grid's hull nodes are hull vertices, not corners of slivers along it: the
// triangle count is CGAL's exactly.
TEST(TriangulateDegenerate, GridHasTheReferenceTriangleCount) {
    for (const XY origin : {XY{0, 0}, XY{500000, 5000000}}) {
        const auto points = shifted(grid(200, 150, 1.0), origin.x, origin.y);
        const Triangulated t(points);
        expectValidAndStoredPositionsKept(t, points);
        EXPECT_EQ(t.triangleCount, 2 * 199 * 149);
        EXPECT_EQ(static_cast<std::size_t>(t.triangleCount), Oracle(t.tin).triangles.size());
    }
}

// Every node on one line: no triangle at all, nodes kept, nothing set aside.
TEST(TriangulateDegenerate, CollinearNodesGiveNoTriangle) {
    for (const XY origin : {XY{0, 0}, XY{500000, 5000000}}) {
        for (int n : {3, 4, 500, 4000}) {
            const auto points = shifted(line(n), origin.x, origin.y);
            const Triangulated t(points);
            EXPECT_EQ(t.triangleCount, 0) << n;
            EXPECT_TRUE(t.tin.triangles.empty());
            EXPECT_EQ(t.tin.nodes.count(), n);
            EXPECT_TRUE(validate(t.tin).empty());
        }
    }
}

TEST(TriangulateDegenerate, EverySetAsideNodeHasAKeptNodeNearby) {
    for (const XY origin : {XY{0, 0}, XY{500000, 5000000}}) {
        const auto points = shifted(nearDuplicateClusters(31), origin.x, origin.y);
        {
            const Triangulated t(points);
            ASSERT_GT(t.tin.setAsideNodes.count(), 0);
            for (const Node* gone : each<Node>(t.tin.setAsideNodes)) {
                bool near = false;
                for (const Node* kept : each<Node>(t.tin.nodes)) {
                    near |=
                        std::hypot(kept->x - gone->x, kept->y - gone->y) < 0.0001 * std::sqrt(2.0);
                }
                EXPECT_TRUE(near) << "node " << gone->number << " set aside with no kept twin";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The predicates against CGAL's exact ones, near lines and circles, with
// coordinates of one size (whose differences are exact) and of mixed sizes
// (whose differences are not).

int sign(double v) { return (v > 0) - (v < 0); }

TEST(Predicates, SignsAgreeWithTheReferenceNearLinesAndCircles) {
    std::mt19937_64 gen(77);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> ulps(-3, 3);
    const double scales[] = {1e-9, 1.0, 1e3, 5e6};
    auto nudge = [&](double v) {
        for (int k = ulps(gen); k != 0; k += k > 0 ? -1 : 1)
            v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
        return v;
    };
    int zerosOrient = 0, zerosCircle = 0;
    for (int round = 0; round < 40000; ++round) {
        const double s1 = scales[round % 4], s2 = scales[(round / 4) % 4];
        const double ox = round % 3 == 0 ? 0.0 : 512345.678,
                     oy = round % 3 == 0 ? 0.0 : 5123456.789;
        const Kernel::Point_2 a(ox + s1 * unit(gen), oy + s1 * unit(gen));
        const Kernel::Point_2 b(ox + s2 * unit(gen), oy + s2 * unit(gen));
        // c on the line through a and b, rounded and nudged by a few ulps.
        const double t = unit(gen) * 2;
        const Kernel::Point_2 c(nudge(a.x() + t * (b.x() - a.x())),
                                nudge(a.y() + t * (b.y() - a.y())));
        const int ours = sign(orient2d(a.x(), a.y(), b.x(), b.y(), c.x(), c.y()));
        const int reference = static_cast<int>(CGAL::orientation(a, b, c));
        zerosOrient += reference == 0;
        ASSERT_EQ(ours, reference) << "orientation, round " << round;

        // d on (or next to) the circle through a, b and a corner of their
        // square: the corners of a square are cocircular.
        const double ex = b.x() - a.x(), ey = b.y() - a.y();
        const Kernel::Point_2 p(a.x(), a.y()), q(b.x(), b.y());
        const Kernel::Point_2 r(nudge(b.x() - ey), nudge(b.y() + ex));
        const Kernel::Point_2 d(nudge(a.x() - ey), nudge(a.y() + ex));
        const int oursCircle =
            sign(incircle(p.x(), p.y(), q.x(), q.y(), r.x(), r.y(), d.x(), d.y()));
        const int referenceCircle = static_cast<int>(CGAL::side_of_oriented_circle(p, q, r, d));
        zerosCircle += referenceCircle == 0;
        ASSERT_EQ(oursCircle, referenceCircle) << "incircle, round " << round;
    }
    EXPECT_GT(zerosOrient, 0);
    EXPECT_GT(zerosCircle, 0);
}

// ---------------------------------------------------------------------------
// The near-duplicate rule.

std::vector<std::int32_t> numbers(const ItemList& list) {
    std::vector<std::int32_t> out;
    for (const Node* n : each<Node>(list)) out.push_back(n->number);
    return out;
}

TEST(TriangulateNearDuplicates, SecondOfTwoCloseNodesIsSetAside) {
    // Nodes 3 and 4 are 0.00005 apart; 1, 2 and 5 are far away.
    const std::vector<XY> points = {{0, 0}, {10, 0}, {3.3, 3.3}, {3.30005, 3.3}, {0, 10}};
    for (const XY origin : {XY{0, 0}, XY{500000, 5000000}}) {
        {
            const auto shiftedPoints = shifted(points, origin.x, origin.y);
            const Triangulated t(shiftedPoints);
            expectValidAndStoredPositionsKept(t, shiftedPoints);
            EXPECT_EQ(numbers(t.tin.setAsideNodes), std::vector<std::int32_t>{4});
            EXPECT_EQ(numbers(t.tin.nodes), (std::vector<std::int32_t>{1, 2, 3, 5}));
            EXPECT_EQ(t.triangleCount, 3);  // node 3 lies inside the triangle of 1, 2, 5
        }
    }
}

TEST(TriangulateNearDuplicates, FourNodesInATinySquareKeepOnlyTheFirst) {
    const std::vector<XY> square = {{7, 7}, {7.00005, 7}, {7.00005, 7.00005}, {7, 7.00005}};
    for (const XY origin : {XY{0, 0}, XY{500000, 5000000}}) {
        {
            const Triangulated t(shifted(square, origin.x, origin.y));
            EXPECT_EQ(numbers(t.tin.setAsideNodes), (std::vector<std::int32_t>{2, 3, 4}));
            EXPECT_EQ(numbers(t.tin.nodes), std::vector<std::int32_t>{1});
            EXPECT_EQ(t.triangleCount, 0);
        }
    }
}

}  // namespace
}  // namespace vorn
