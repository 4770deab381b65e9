#pragma once
#include <string>
#include <vector>

namespace vorn {

class Tin;

// Every invariant of a triangulated Tin that does not hold, one line each; empty
// when the Tin is valid. Everything is decided exactly on the stored positions,
// which files, drawings and interpolation use. Checks: counter-clockwise
// triangles with positive area, mutual neighbour links, every kept node a
// corner with a correct hintElement and working where it is stored, every
// interior side that is not a breakline locally Delaunay (unless
// `requireDelaunay` is false: boundary loops flip sides away from it), and every
// boundary segment a triangle names lying along that side, naming the
// triangle back on the correct side.
std::vector<std::string> validate(const Tin& tin, bool requireDelaunay = true);

}  // namespace vorn
