#pragma once
#include <string>

namespace vorn::gis {

// Registers GDAL's drivers once per process and keeps its messages off the
// terminal: callers turn failures into their own messages, with the last
// GDAL message as the reason.
void useGdal();

// GDAL's last error message on this thread; empty when there is none.
std::string lastGdalError();

// "what: reason" with GDAL's last message, or "what" alone.
std::string withGdalReason(const std::string& what);

}  // namespace vorn::gis
