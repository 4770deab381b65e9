// Feeds arbitrary bytes to the mesh generator's two readers, the mesh file
// (".msh") and the model input file (".mvl"), and checks that what each read
// is consistent with what it reports and writes out into a file that reads back
// whole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "meshgen/MeshFile.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "meshgen/ModelInputRenumbering.h"
#include "meshgen/ModelInputWriter.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/TextInput.h"
#include "model/Tin.h"

namespace {

using namespace vorn;

// Relative point-list names are looked up here, where there is nothing.
constexpr const char* kNoFolder = "/nonexistent-vorn-fuzz-folder";

// Aborting turns a broken property into a crash, which the fuzzer records together with the input
// that caused it.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mesh_reader_fuzz: %s\n", what);
        std::abort();
    }
}

// Reads the bytes as a mesh file and checks the reported counts against the lists filled in the
// TIN. It then writes the TIN out and reads that text into a fresh TIN: nothing written may be
// skipped, and every count must come back.
void meshFile(std::string_view text, const Shallow& shallow) {
    Tin mesh(shallow);
    TextInput in = TextInput::view(text);
    const MeshFileReadResult read = readMeshFile(in, mesh);
    check(read.ok(), "reading from memory failed");
    check(read.nodeCount == mesh.nodes.count(), "node count");
    check(read.boundaryCount == mesh.boundarySegments.count(), "boundary count");
    // A breakline count of -1 is let through without comparing it to the list.
    check(read.breaklineCount == -1 || read.breaklineCount == mesh.breaklines.count(),
          "breakline count");

    const std::string written = meshFileText(mesh);
    Tin back(shallow);
    TextInput again = TextInput::view(written);
    const MeshFileReadResult reread = readMeshFile(again, back);
    check(reread.skipped.skippedNodeRecords == 0, "a written node record was skipped");
    check(reread.skipped.skippedBoundaryRecords == 0, "a written boundary record was skipped");
    check(reread.skipped.breaklineSectionsCutShort == 0, "a written breakline lost its node");
    check(reread.nodeCount == mesh.nodes.count(), "nodes changed on re-reading");
    check(reread.boundaryCount == mesh.boundarySegments.count(), "boundary changed on re-reading");
    // Breaklines refused on re-reading are added back, so a refusal is the only loss allowed,
    // never a record that vanishes.
    check(reread.breaklineCount + reread.skipped.refusedBreaklines == mesh.breaklines.count(),
          "breaklines changed on re-reading");
}

// Makes the same round trip for the model input format, with one more check: every boundary
// segment holds both node pointers and links either to no record or to one in this input's own
// list.
void modelInputFile(std::string_view text, const Shallow& shallow) {
    Tin mesh(shallow);
    ModelInput input(&mesh);
    TextInput in = TextInput::view(text);
    const ModelInputReadResult read = readModelInput(in, input, kNoFolder);
    check(read.ok(), "reading from memory failed");
    check(read.nodes == mesh.nodes.count(), "node count");
    // Skipped boundary elements are counted but not stored, so they are added to the stored
    // segments before comparing.
    check(read.boundaryElements == mesh.boundarySegments.count() + read.skippedBoundaryElements,
          "boundary element count");
    check(read.records == input.segmentRecords.count(), "record count");
    // Record addresses go into a set, so each segment's link can be looked up in one step.
    std::unordered_set<const void*> records;
    for (Item* r = input.segmentRecords.head(); r != nullptr; r = r->next) records.insert(r);
    for (const RivBound* s : each<RivBound>(mesh.boundarySegments)) {
        check(s->nodes[0] != nullptr && s->nodes[1] != nullptr, "a segment without its nodes");
        check(s->record == nullptr || records.count(s->record) == 1, "a link to no record");
    }

    // The written file comes from the renumbered mesh with freshly built segment records, and the
    // count that buildSegmentRecords returns is what the re-read must report.
    renumberForNarrowBand(mesh);
    ModelInput out(&mesh, 100.0);
    const std::int32_t made = out.buildSegmentRecords();
    const std::string written = modelInputText(out);
    // Extreme values can make an initial depth overflow; such a file holds "inf".
    if (written.find("inf") != std::string::npos || written.find("nan") != std::string::npos)
        return;
    Tin back(shallow);
    ModelInput again(&back);
    TextInput reread = TextInput::view(written);
    const ModelInputReadResult second = readModelInput(reread, again, kNoFolder);
    // Unlike the first read, which only has to succeed, the written text must read back whole.
    check(second.complete, "a written file did not read back whole");
    check(second.nodes == mesh.nodes.count(), "nodes changed on re-reading");
    check(second.boundaryElements == mesh.boundarySegments.count(),
          "boundary changed on re-reading");
    check(second.skippedBoundaryElements == 0, "a written boundary element lost its node");
    check(second.records == made, "records changed on re-reading");
    check(second.breaklineCount + back.readReport.refusedBreaklines == mesh.breaklines.count(),
          "breaklines changed on re-reading");
    again.releaseLinks();
    input.releaseLinks();
}

}  // namespace

// libFuzzer calls this entry point for each input. The same bytes go to both readers, one Shallow
// serves every TIN, and 0 is the return value libFuzzer expects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Shallow shallow;
    meshFile(text, shallow);
    modelInputFile(text, shallow);
    return 0;
}
