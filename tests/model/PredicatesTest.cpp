// The predicates' signs against exact integer arithmetic: every coordinate is
// an integer after scaling by a power of two, small enough for the determinant
// to fit in 128 bits. The cases sit on or next to lines and circles, where a
// plain floating-point evaluation goes wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/Predicates.h"

namespace vorn {
namespace {

__extension__ typedef __int128 Int;
constexpr double kScale = 65536.0;

Int scaled(double v) { return static_cast<Int>(std::llround(v * kScale)); }
int sign(Int v) { return (v > 0) - (v < 0); }
int sign(double v) { return (v > 0) - (v < 0); }

int exactOrient(double ax, double ay, double bx, double by, double cx, double cy) {
    const Int axs = scaled(ax), ays = scaled(ay), bxs = scaled(bx), bys = scaled(by);
    const Int cxs = scaled(cx), cys = scaled(cy);
    return sign((bxs - axs) * (cys - ays) - (bys - ays) * (cxs - axs));
}

int exactIncircle(const double p[8]) {
    Int adx = scaled(p[0]) - scaled(p[6]), ady = scaled(p[1]) - scaled(p[7]);
    Int bdx = scaled(p[2]) - scaled(p[6]), bdy = scaled(p[3]) - scaled(p[7]);
    Int cdx = scaled(p[4]) - scaled(p[6]), cdy = scaled(p[5]) - scaled(p[7]);
    const Int det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                    (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                    (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return sign(det);
}

// A coordinate near `base`, on a 2^-16 grid, with an occasional nudge of one step.
double near(std::mt19937& gen, double base, int spread) {
    std::uniform_int_distribution<int> step(-spread, spread);
    return base + step(gen) / kScale;
}

TEST(Predicates, OrientationSignIsExactOnAndBesideLines) {
    // Points a few ulps from (0.5, 0.5) against the line through (12, 12) and
    // (24, 24): the classic case where a plain evaluation gives a scatter of
    // wrong signs. At the scale 2^53 all coordinates are integers below 2^58.
    const double ulp = std::ldexp(1.0, -53);
    auto exact = [](double v) { return static_cast<Int>(std::ldexp(v, 53)); };
    int zeros = 0;
    for (int i = 0; i < 128; ++i) {
        for (int j = 0; j < 128; ++j) {
            const double ax = 0.5 + i * ulp, ay = 0.5 + j * ulp;
            const Int det = (exact(12) - exact(ax)) * (exact(24) - exact(ay)) -
                            (exact(12) - exact(ay)) * (exact(24) - exact(ax));
            zeros += det == 0;
            ASSERT_EQ(sign(orient2d(ax, ay, 12, 12, 24, 24)), sign(det)) << i << " " << j;
        }
    }
    EXPECT_GT(zeros, 0);  // the grid does hold exactly collinear points
}

TEST(Predicates, IncircleSignIsExactOnAndBesideCircles) {
    std::mt19937 gen(23);
    int zeros = 0;
    for (int k = 0; k < 200000; ++k) {
        // Corners of a grid square (all four cocircular), each nudged by at most one step.
        const double x = 1000 + (k % 13), y = 2000 + (k % 11), s = 1 + (k % 3);
        double p[8] = {near(gen, x, 1),     near(gen, y, 1),     near(gen, x + s, 1),
                       near(gen, y, 1),     near(gen, x + s, 1), near(gen, y + s, 1),
                       near(gen, x, 1),     near(gen, y + s, 1)};
        if (exactOrient(p[0], p[1], p[2], p[3], p[4], p[5]) <= 0) continue;
        const int expected = exactIncircle(p);
        zeros += expected == 0;
        ASSERT_EQ(sign(incircle(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7])), expected) << k;
    }
    EXPECT_GT(zeros, 0);
}

}  // namespace
}  // namespace vorn
