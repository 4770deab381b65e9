#pragma once
#include <string>
#include <vector>

namespace vorn::cli {

struct CsvOptions {
    std::string extract;         // "nodal", "grid", "section" or "points"
    std::string input;           // topography file: ".bed", ".ice" or ".chi"
    std::string points;          // points: the CSV file of records n,x,y,z
    std::vector<double> extent;  // grid: the box x1,y1,x2,y2; section: the line
    double spacing = 10.0;       // grid and section
    int colour = 0;              // ice files: colour parameter 0 "Nothing", 1, 2
    std::string output;          // the CSV file to write
    bool quiet = false;          // only the result line and errors
};

// `vorn csv`: the bed and ice editors' CSV files from a topography file. The
// nodal dump writes the nodes as read; the grid, the section and the points
// are sampled after triangulating as the editor does (breaklines, no boundary
// loops). The grid's box defaults to the one the editor offers, the nodes' box
// widened by 1 % on each side. Returns the process exit code: 0 written,
// 1 unreadable input or failed write, 2 a usage error (an input that is not a
// topography file, a missing argument, a spacing or extent refused).
int runCsv(const CsvOptions& options);

}  // namespace vorn::cli
