#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::bench {

struct Point3 {
    double x, y, z;
};

// Deterministic point sets in UTM-like coordinates (x near 500000, y near
// 5000000, metres): the same kind, count and seed give the same points on every
// run and every machine with IEEE doubles and the same libm.

// Uniformly random positions in a square holding about one point per 4 m^2.
std::vector<Point3> uniformPoints(std::size_t count, std::uint64_t seed);

// A surveyed river reach: points taken densely along cross-section lines, 10 m
// apart, across a meandering channel with its floodplain; the bed is lower in the
// channel, deepest towards the outer bank, and the reach falls gently downstream.
// Positions are rounded to the millimetre like instrument output. Larger counts
// give a longer reach and denser sections. With `acrossThalweg`, each point's
// signed distance (metres, across the section) from the channel's deepest line
// is appended there.
std::vector<Point3> surveyPoints(std::size_t count, std::uint64_t seed,
                                 std::vector<double>* acrossThalweg = nullptr);

// The valley frame of surveyPoints: the world position `u` metres across the
// section that lies `t` metres down the valley (u > 0 on the left looking
// downstream), with the bed elevation there (no survey noise). Sections are
// 240 m wide; the channel is about 60 m wide and its banks 8 m.
inline constexpr double kSurveyChannelHalfWidth = 30.0;
inline constexpr double kSurveyBankWidth = 8.0;
Point3 surveyFramePoint(double t, double u);
// Length of valley covered by surveyPoints(count): its sections run from t = 0 to this.
double surveyLength(std::size_t count);

// An exact 1 m grid, filled row by row (the last row may be partial): every
// square of four neighbours is cocircular. The seed only varies the elevations.
std::vector<Point3> gridPoints(std::size_t count, std::uint64_t seed);

// "uniform", "survey" or "grid"; empty for an unknown kind.
std::vector<Point3> makePoints(const std::string& kind, std::size_t count, std::uint64_t seed);

}  // namespace vorn::bench
