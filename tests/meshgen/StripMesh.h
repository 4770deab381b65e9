#pragma once
#include <gtest/gtest.h>

#include "model/Tin.h"

namespace vorn::testing {

// A strip of `columns` x `rows` nodes about one metre apart, listed row by row,
// so that neighbours across the strip are `columns` numbers apart. The outer
// rows bow outwards: every one of their nodes is a corner of the hull, so no
// sliver along a straight hull side joins nodes far apart.
inline void buildStrip(Tin& mesh, int columns, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double bow = 0.002 * c * (columns - 1 - c);
            mesh.newNode(c, r == 0 ? -bow : r == rows - 1 ? r + bow : r);
        }
    mesh.commitNewNodes();
    ASSERT_GT(mesh.triangulate(), 0);
}

}  // namespace vorn::testing
