/*
 * Builds a single warning that names the file and then lists, one per line, which kinds of records
 * a read skipped and how many.
 */
#include "platform/ReadWarning.h"

namespace vorn {

std::string describeSkippedRecords(const TopoReadReport& skipped, const std::string& path) {
    if (skipped.empty()) return {};
    std::string text = "Some records of ";
    text += path;
    text += " could not be used:";
    auto add = [&text](std::int32_t count, const char* what) {
        // Zero or negative counts add no line, so only the problems that occurred are listed.
        if (count <= 0) return;
        text += '\n';
        text += std::to_string(count);
        text += ' ';
        text += what;
    };
    add(skipped.skippedNodeRecords, "unreadable node record(s) skipped");
    add(skipped.refusedBreaklines,
        "breakline(s) refused: crossing or running along another segment, without length, "
        "or touching a deleted node");
    // This count is not printed: any number of cut-short sections gives the one sentence.
    if (skipped.breaklineSectionsCutShort > 0)
        text += "\na breakline names a missing node: the breaklines after it were not read";
    add(skipped.skippedBoundaryRecords,
        "unreadable boundary record(s): the boundary section ended there");
    return text;
}

}  // namespace vorn
