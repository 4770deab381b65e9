#pragma once
#include <string>
#include <vector>

namespace vorn {

// Translates a file filter of the "Name (*.ext)|*.ext|All Files|*.*||" form
// (pairs of a description and ';'-separated patterns) into the name filters a
// Qt file dialog takes, "Name (*.ext)" and "All Files (*.*)": the
// description keeps its text with any trailing "(...)" replaced by the pair's
// own patterns, separated by spaces. Each pattern is joined by its lower and
// upper case forms, as the files of the desktop these filters were written for
// match without regard to case. A trailing description without a pattern,
// empty entries and blanks around the parts are ignored.
std::vector<std::string> qtNameFilters(const std::string& filter);

// The extension without its dot ("csv" from ".csv" or "csv"), as Qt's default
// suffix wants it.
std::string suffixWithoutDot(const std::string& extension);

}  // namespace vorn
