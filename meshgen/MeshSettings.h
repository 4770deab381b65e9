#pragma once

namespace vorn {

// Which values the mesh generator's settings take. A refused value leaves the
// setting as it was; the document words the message.

// The bias of mesh smoothing: 0 (every triangle weighs by its size alone) to 1
// (only triangles that misfit the bed pull), both ends included.
bool validSmoothingBias(double value);

// The elevation difference above which a triangle is marked, and the quality
// index below which an inside triangle is marked bad: any number, but not NaN
// or an infinity, which would mark all or nothing without saying so.
bool validElevationThreshold(double value);
bool validBadTriangleThreshold(double value);

}  // namespace vorn
