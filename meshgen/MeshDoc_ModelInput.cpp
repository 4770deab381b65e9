// Reading and writing the flow model's input file from the document.
#include <cstdlib>
#include <filesystem>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "meshgen/ModelInputWriter.h"
#include "model/BoundaryCondition.h"
#include "model/Segment.h"
#include "platform/Prompter.h"

namespace vorn {

// The bed is checked before the file dialog, so no file is chosen for nothing.
void CVornMeshDoc::openModelInput() {
    if (!bed_) {
        user_.tell("Bed topography must be defined first!");
        return;
    }
    const std::optional<std::string> path =
        user_.openFile({"Mesh Files (*.mvl)|*.mvl", "", "", ""});
    if (path) openModelInput(*path);
}

bool CVornMeshDoc::openModelInput(const std::string& path) {
    // The Operation defers view updates until it ends, so views refresh once for the whole load.
    const Operation operation(*this);
    if (!bed_) {
        user_.tell("Bed topography must be defined first!");
        return false;
    }
    // The file is read into a new TIN, so a failed read leaves the current mesh as it was.
    auto loaded = makeTin();
    ModelInputReadResult read;
    {
        ModelInput input(loaded.get());
        // Relative names of condition series are taken from the bed's folder.
        read = readModelInputFile(path, input, baseFolder_);
        input.releaseLinks();
    }
    if (!read.ok()) {
        user_.tell(read.error);
        return false;
    }
    // A partial read is still accepted; the user is only warned which parts were lost.
    if (!read.complete || read.skippedBoundaryElements > 0) {
        std::string warning = "Some of ";
        warning += path;
        warning += " could not be read:";
        if (!read.complete) warning += "\nthe file ends before the counts its header gives";
        if (read.skippedBoundaryElements > 0) {
            warning += '\n';
            warning += std::to_string(read.skippedBoundaryElements);
            warning += " boundary element(s) name a node that does not exist";
        }
        user_.message(warning, Buttons::ok, MessageIcon::warning);
    }
    mesh_ = std::move(loaded);
    // The selection and the worst triangle point into the replaced mesh, so both are cleared.
    currentNode_ = nullptr;
    worstTriangle_ = nullptr;
    const std::string outcome = acceptLoadedMesh();
    windowTitle_ = std::filesystem::path(path).filename().string() + " - VornMesh";
    user_.tell(outcome);
    // Earlier steps hold states and segments of the replaced mesh, so the history is cleared.
    undo_.clear();
    changed();
    // Success is judged by whether a mesh remains after acceptLoadedMesh.
    return mesh_ != nullptr;
}

// Returns the count of records written, or -1 on a refusal, Cancel or failure.
std::int32_t CVornMeshDoc::saveModelInput() {
    if (!mesh_) {
        user_.tell("No mesh data to save!");
        return -1;
    }
    const std::optional<std::string> path =
        user_.saveFile({"MVL2D Files (*.mvl)|*.mvl", ".mvl", "", ""});
    if (!path) return -1;
    // The check box reads and sets numberFromPeripheralNode_, which chooses where the narrow band
    // starts.
    const std::optional<std::string> typed =
        user_.inputLineWithOption("Save As MVL2D File", "Input estimate of inflow elevation", "1.0",
                                  "Number from a peripheral node", numberFromPeripheralNode_);
    if (!typed) return -1;
    // As askNumber reads it: text that is no number gives 0.
    return saveModelInput(*path, std::strtod(typed->c_str(), nullptr));
}

std::int32_t CVornMeshDoc::saveModelInput(const std::string& path, double estimate) {
    const Operation operation(*this);
    if (!mesh_) {
        user_.tell("No mesh data to save!");
        return -1;
    }
    // Zero is refused, which covers typed text that parses as no number.
    if (estimate <= 0) {
        user_.tell("Invalid inflow elevation.");
        return -1;
    }
    const ModelInputWriteResult written = saveModelInputFile(
        path, mesh_.get(), estimate,
        numberFromPeripheralNode_ ? NarrowBandStart::peripheralNode : NarrowBandStart::firstNode);
    if (!written.ok()) {
        user_.message(written.error.empty() ? "The file could not be written." : written.error,
                      Buttons::ok, MessageIcon::error);
        return -1;
    }
    // The warning comes only after a successful write, so the file exists either way.
    warnOfMissingConditions();
    changed();
    return written.records;
}

// Expects mesh_ to be non-null; its only caller here checks that first.
void CVornMeshDoc::warnOfMissingConditions() {
    bool inflow = false;
    bool outflow = false;
    for (const Segment* s : each<Segment>(mesh_->boundarySegments)) {
        inflow = inflow || isInflow(s->boundaryCode());
        outflow = outflow || isOutflow(s->boundaryCode());
    }
    if (inflow && outflow) return;
    // Example: only an inflow found gives "an outflow"; neither found gives "an inflow or an
    // outflow".
    const char* missing = inflow ? "an outflow" : outflow ? "an inflow" : "an inflow or an outflow";
    user_.message(std::string("The file was written, but no boundary segment has ") + missing +
                      " condition.\nVornflow needs both an inflow and an outflow to run.",
                  Buttons::ok, MessageIcon::warning);
}

}  // namespace vorn
