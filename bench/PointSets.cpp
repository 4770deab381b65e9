/*
 * Builds deterministic benchmark point sets, each drawing its noise from a splitmix64 Random
 * started from the caller's seed. The river reach is built one cross-section at a time: sectionAt
 * places a section in the valley frame, bedElevation gives the bed profile across it, and toWorld
 * turns the valley frame 30 degrees, shifts it to the UTM-like origin and rounds to the
 * millimetre. surveyLength and surveyFramePoint use the same sectionCount and sectionAt, so their
 * lengths and positions match what surveyPoints produces.
 */
#include "bench/PointSets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bench/SplitMix.h"

namespace vorn::bench {

namespace {

constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 5000000.0;

double roundToMillimetre(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

std::vector<Point3> uniformPoints(std::size_t count, std::uint64_t seed) {
    Random random(seed);
    // A square of side 2·sqrt(count) has area 4·count, which gives one point per 4 m^2. For
    // example, count 100 gives a 20 m square.
    const double side = 2.0 * std::sqrt(static_cast<double>(count));
    std::vector<Point3> out(count);
    for (Point3& p : out) {
        p.x = kOriginX + random.between(0.0, side);
        p.y = kOriginY + random.between(0.0, side);
        p.z = 100.0 + random.between(-5.0, 5.0);
    }
    return out;
}

namespace {

// Reach geometry (metres). The valley runs at 30 degrees north of east; the
// channel centre swings across it as a sine of amplitude 100 m and wave
// length 1000 m, whose tightest bend (radius about 250 m) stays wider than
// the half width of a section, so neighbouring sections do not cross.
constexpr double kSectionSpacing = 10.0;
constexpr double kSectionWidth = 240.0;
constexpr double kAmplitude = 100.0;
constexpr double kWaveLength = 1000.0;
constexpr double kChannelDepth = 4.0;
constexpr double kBankHeight = 1.8;
constexpr double kValleySlope = 0.0005;
constexpr double kPi = std::numbers::pi;

// The cross-section at t metres down the valley, in the valley's own frame.
struct Section {
    double t, lateral, nx, ny, thalwegShift, reference;
};

Section sectionAt(double t) {
    const double phase = 2.0 * kPi * t / kWaveLength;
    const double lateral = kAmplitude * std::sin(phase);
    // This is the derivative of lateral with respect to t. (-slope, 1)/norm is the left unit
    // normal to the centre line's direction (1, slope). At t = 0 the slope is about 0.628 and norm
    // is about 1.181.
    const double slope = kAmplitude * 2.0 * kPi / kWaveLength * std::cos(phase);
    const double norm = std::hypot(1.0, slope);
    return {t,
            lateral,
            -slope / norm,
            1.0 / norm,
            0.3 * kSurveyChannelHalfWidth * std::sin(phase),
            150.0 - kValleySlope * t};
}

// There are three zones by distance d from the thalweg. The channel is a parabola 4 m deep at d =
// 0 that rises to the reference at d = 30. The bank rises linearly 1.8 m over 8 m. The floodplain
// climbs 0.004 per metre and carries a 0.15 m ripple. For example, d = 15 gives r = 0.5, which is
// reference − 3.
double bedElevation(const Section& s, double u) {
    const double d = std::abs(u - s.thalwegShift);
    if (d < kSurveyChannelHalfWidth) {
        const double r = d / kSurveyChannelHalfWidth;
        return s.reference - kChannelDepth * (1.0 - r * r);
    }
    if (d < kSurveyChannelHalfWidth + kSurveyBankWidth)
        return s.reference + kBankHeight * (d - kSurveyChannelHalfWidth) / kSurveyBankWidth;
    return s.reference + kBankHeight + 0.004 * (d - kSurveyChannelHalfWidth - kSurveyBankWidth) +
           0.15 * std::sin(0.1 * u + 0.013 * s.t);
}

Point3 toWorld(double vx, double vy, double z) {
    static const double valleyCos = std::cos(kPi / 6.0), valleySin = std::sin(kPi / 6.0);
    return {roundToMillimetre(kOriginX + vx * valleyCos - vy * valleySin),
            roundToMillimetre(kOriginY + vx * valleySin + vy * valleyCos), roundToMillimetre(z)};
}

// For count 4000, sqrt(4000 / 0.33) is about 110.1, which rounds to 110 sections. There are never
// fewer than two.
std::size_t sectionCount(std::size_t count) {
    // About three times as many points along a section as there are sections.
    return std::max<std::size_t>(
        2, static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(count) / 0.33))));
}

}  // namespace

std::vector<Point3> surveyPoints(std::size_t count, std::uint64_t seed,
                                 std::vector<double>* acrossThalweg) {
    if (count == 0) return {};
    const std::size_t sections = sectionCount(count);
    // This divides rounding up, so sections × perSection is at least count. For count 4000 that
    // gives 37.
    const std::size_t perSection = (count + sections - 1) / sections;

    Random random(seed);
    std::vector<Point3> out;
    out.reserve(count);
    // The loop ends as soon as count points exist, so the last section may be partial and fewer
    // than `sections` sections may be used.
    for (std::size_t s = 0; out.size() < count; ++s) {
        const Section section = sectionAt(static_cast<double>(s) * kSectionSpacing);
        for (std::size_t j = 0; j < perSection && out.size() < count; ++j) {
            // Each point sits in its own slot of 240/perSection metres, jittered by at most 0.3 of
            // a slot. Points therefore keep their order across the section.
            const double u = -kSectionWidth / 2.0 +
                             kSectionWidth *
                                 (static_cast<double>(j) + 0.5 + random.between(-0.3, 0.3)) /
                                 static_cast<double>(perSection);
            const double vx = section.t + u * section.nx + random.between(-0.05, 0.05);
            const double vy = section.lateral + u * section.ny + random.between(-0.05, 0.05);
            const double z = bedElevation(section, u) + random.between(-0.02, 0.02);
            out.push_back(toWorld(vx, vy, z));
            if (acrossThalweg != nullptr) acrossThalweg->push_back(u - section.thalwegShift);
        }
    }
    return out;
}

Point3 surveyFramePoint(double t, double u) {
    const Section s = sectionAt(t);
    return toWorld(s.t + u * s.nx, s.lateral + u * s.ny, bedElevation(s, u));
}

double surveyLength(std::size_t count) {
    const std::size_t sections = sectionCount(count);
    const std::size_t perSection = (count + sections - 1) / sections;
    // For count 4000: 37 per section fills 109 sections, so the length is 108 × 10 = 1080 m.
    const std::size_t used = (count + perSection - 1) / perSection;  // the last may be partial
    return static_cast<double>(used - 1) * kSectionSpacing;
}

std::vector<Point3> gridPoints(std::size_t count, std::uint64_t seed) {
    Random random(seed);
    // Rows are filled left to right. For count 10 there are 4 columns, and row 2 holds only 2
    // points.
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Point3> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double col = static_cast<double>(i % std::max<std::size_t>(columns, 1));
        const double row = static_cast<double>(i / std::max<std::size_t>(columns, 1));
        out.push_back({kOriginX + col, kOriginY + row, 100.0 + random.between(-1.0, 1.0)});
    }
    return out;
}

// "survey" here leaves out the distances to the thalweg.
std::vector<Point3> makePoints(const std::string& kind, std::size_t count, std::uint64_t seed) {
    if (kind == "uniform") return uniformPoints(count, seed);
    if (kind == "survey") return surveyPoints(count, seed);
    if (kind == "grid") return gridPoints(count, seed);
    return {};
}

}  // namespace vorn::bench
