#pragma once
#include <string>

namespace vorn::cli {

// `vorn info FILE`: what a bed, ice or channel index file holds: counts of
// nodes (by status), breaklines, boundary segments and loops; bounds; the range
// of each node parameter; the specific gravity of an ice file; and what the
// reader skipped and why. Returns the process exit code (0, or 1 when the file
// cannot be read).
int runInfo(const std::string& path);

}  // namespace vorn::cli
