/*
 * Reads a topography text into a Tin and, when given, an Ice, and writes a Tin back as that text.
 * Reading takes the node, breakline and boundary sections and then the global ice properties in
 * that order from one TextInput. Writing either builds the whole text in memory (topographyText)
 * or streams it to a SafeFile (writeTopographyFile). When streaming, the node records are
 * formatted per index through writeRecords, and the remaining sections are then written from one
 * TextOutput that also carries the node section's format settings.
 */
#include "model/TopographyFile.h"

#include <cerrno>
#include <cstdio>

#include "model/Ice.h"
#include "model/RecordWriter.h"
#include "model/SafeFile.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"

namespace vorn {

TopographyReadResult readTopography(TextInput& in, Tin& tin, Ice* ice) {
    // tin.readReport is not reset here, so subtracting this snapshot leaves only what this read
    // skipped.
    const TopoReadReport before = tin.readReport;
    TopographyReadResult result;
    // The sections share one input stream and must be read in file order: nodes, then breaklines,
    // then boundary, then ice.
    result.nodeCount = tin.readNodes(in);
    result.breaklineCount = tin.readBreaklines(in);
    result.boundaryCount = tin.readBoundary(in);
    if (ice != nullptr) ice->readGlobalProperties(in);
    result.skipped = tin.readReport - before;
    return result;
}

TopographyReadResult readTopographyFile(const std::string& path, Tin& tin, Ice* ice) {
    std::string error;
    TextInput in = TextInput::fromFile(path, error);
    // On failure nothing is read, and the counts report the lists as they already stand; when
    // importing into a document's Tin they can be nonzero.
    if (!error.empty()) {
        TopographyReadResult result;
        result.error = std::move(error);
        result.nodeCount = tin.nodes.count();
        result.breaklineCount = tin.breaklines.count();
        result.boundaryCount = tin.boundarySegments.count();
        return result;
    }
    return readTopography(in, tin, ice);
}

std::string topographyText(Tin& tin, const Ice* ice, Tin::WriteScope scope) {
    // The reserve rounds the per-record estimates up. For example, 1,000 nodes and 200 segments
    // reserve 64,000 + 9,600 + 256 = 73,856 bytes, so the buffer rarely has to grow.
    TextOutput out;
    // About 60 bytes per node record and 30 per segment record.
    out.reserve(
        64 * static_cast<std::size_t>(tin.nodes.count()) +
        48 * static_cast<std::size_t>(tin.breaklines.count() + tin.boundarySegments.count()) + 256);
    tin.writeNodes(out, scope);
    tin.writeBreaklines(out, scope);
    tin.writeBoundary(out, scope);
    if (ice != nullptr) ice->writeGlobalProperties(out);
    return out.take();
}

std::string writeTopographyFile(const std::string& path, Tin& tin, const Ice* ice,
                                Tin::WriteScope scope) {
    SafeFile file(path);
    if (!file.open()) return file.error();
    // The node records, nearly all of a large file, go out as topographyText
    // writes them, formatted on two threads while the file is written, and
    // without the whole text in memory.
    TextOutput section;
    tin.startNodeSection(section, scope);
    // Numbers the nodes the scope selects and returns them in write order; writeRecords then asks
    // for record i of written.size().
    const std::vector<Node*> written = tin.numberNodesToWrite(scope);
    const RecordsWritten records =
        writeRecords(file.stream(), written.size(), [&](std::size_t i, RecordText& text) {
            // Each thread reuses its own buffer, cleared per record. It copies fixed or general
            // notation and the precision from section, so the records match the format
            // startNodeSection set.
            thread_local TextOutput record;
            record.clear();
            (section.fixed() ? record.setFixed() : record.setGeneral())
                .setPrecision(section.precision());
            tin.writeNodeRecord(record, *written[i]);
            text.append(record.str().data(), record.size());
            return true;
        });
    // finish(false) abandons the write, and the target file stays as it was.
    if (!records.ok()) {
        file.finish(false);
        return file.error();
    }
    // The node records are already in the stream, so section's text continues from the end of the
    // node section.
    tin.endNodeSection(section);
    tin.writeBreaklines(section, scope);
    tin.writeBoundary(section, scope);
    if (ice != nullptr) ice->writeGlobalProperties(section);
    // errno is cleared so that a value left by earlier calls is not taken for a failure of this
    // fwrite.
    errno = 0;
    const std::string& rest = section.str();
    const bool restWritten = std::fwrite(rest.data(), 1, rest.size(), file.stream()) == rest.size();
    // The empty string means success.
    return file.finish(restWritten) ? std::string() : file.error();
}

}  // namespace vorn
