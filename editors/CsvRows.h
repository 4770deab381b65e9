#pragma once
#include <string>

namespace vorn {

class ItemList;
class Node;

// The editors' comma-separated rows, one per node and in list order:
//
//   number,x,y,value[,value]\r\n
//
// The number is a plain decimal integer (negative for a sample point outside
// the triangulation), x and y are the node's stored position, and every real
// number is fixed-point with exactly four decimals ("1200.5000"), a point as
// decimal separator and no padding. There is no header line.

enum class CsvEditor { bed, ice };

// Which values follow a row's number and position.
//   bed: parameter(1) and parameter(2), bed elevation and roughness height.
//   ice: parameter(colourParameter), the parameter the view shades: 0 "Nothing"
//        (written as 0), 1 ice thickness, 2 ice roughness height.
struct CsvColumns {
    CsvEditor editor = CsvEditor::bed;
    int colourParameter = 0;  // read by the ice editor's rows only
};

// Appends the row of `node` to `out`.
void appendCsvRow(std::string& out, const Node& node, const CsvColumns& columns);

// Appends one row for every node of `nodes`, head to tail.
void WriteCsvRows(const ItemList& nodes, const CsvColumns& columns, std::string& out);

// Writes the rows of `nodes` to `path`. The file is written beside the target
// under a temporary name and renamed over it only when complete, so on failure
// the old file is left as it was. Returns an empty string on success, else why
// the file could not be written; the caller decides whether to show it.
std::string writeCsvFile(const std::string& path, const ItemList& nodes, const CsvColumns& columns);

}  // namespace vorn
