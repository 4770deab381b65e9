#pragma once
#include <string>

#include "model/Tin.h"

namespace vorn {

// The one warning a document shows after a read that skipped or refused
// records: what and how many; empty when the read skipped nothing.
std::string describeSkippedRecords(const TopoReadReport& skipped, const std::string& path);

}  // namespace vorn
