#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vorn::bench {

// A meshing domain drawn as closed loops: the first the exterior, counter-
// clockwise, the others islands, clockwise. Corners are not repeated.
struct QualityDomain {
    std::string name;
    std::vector<std::vector<std::pair<double, double>>> loops;
};

// The generated domains, always the same: a meandering channel with two
// islands, a reach ending in a 10 degree corner, and a 10 km reach with a 1 m
// wide side channel around a long island.
std::vector<QualityDomain> generatedQualityDomains();

// Writes a bed file for `domain`: a planar bed of jittered points over its
// bounds, with the loops' corners as nodes and the loops as boundary segments.
// Returns the writer's error, empty on success.
std::string writeQualityDomainBed(const std::string& path, const QualityDomain& domain);

}  // namespace vorn::bench
