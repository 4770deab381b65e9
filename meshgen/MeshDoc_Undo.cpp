// Undo in the mesh generator: each edit of the boundary, the mesh or the
// settings that shape them is one step that keeps what it replaced.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "meshgen/MeshQuality.h"
#include "model/RivBound.h"

namespace vorn {

// What an edit may change. The views' settings and the bed are not here: they
// are not edited by the commands that keep steps.
struct CVornMeshDoc::EditableState {
    std::unique_ptr<Tin> boundary;
    std::unique_ptr<Tin> mesh;
    std::shared_ptr<ContourSet> meshContours;
    std::int32_t triangulated = 0;
    std::int32_t boundaryNodesGenerated = 0;
    bool boundaryChanged = false;
    bool triangulationCurrent = true;
    double smoothingBias = 0.5;
    double minimumQI = 0.0;
    MinstdRandom fillRandom{1};
};

void CVornMeshDoc::swapEditableState(EditableState& state) {
    std::swap(boundary_, state.boundary);
    std::swap(mesh_, state.mesh);
    std::swap(meshContours_, state.meshContours);
    std::swap(triangulated_, state.triangulated);
    std::swap(boundaryNodesGenerated_, state.boundaryNodesGenerated);
    std::swap(boundaryChanged_, state.boundaryChanged);
    std::swap(triangulationCurrent_, state.triangulationCurrent);
    std::swap(smoothingBias_, state.smoothingBias);
    std::swap(minimumQI_, state.minimumQI);
    std::swap(fillRandom_, state.fillRandom);
    // Pointers into the mesh follow it: the selection goes, the worst
    // triangle is found again in the mesh now shown.
    currentNode_ = nullptr;
    worstTriangle_ = mesh_ && triangulated_ ? vorn::minimumQI(*mesh_).worstTriangle : nullptr;
}

class CVornMeshDoc::EditCommand : public UndoCommand {
public:
    EditCommand(CVornMeshDoc& doc, std::string text, std::unique_ptr<EditableState> state)
        : UndoCommand(std::move(text)), doc_(doc), state_(std::move(state)) {}
    void undo() override { swap(); }
    void redo() override { swap(); }
    std::size_t bytes() const override {
        std::size_t total = UndoCommand::bytes() + sizeof(EditableState);
        for (const Tin* tin : {state_->boundary.get(), state_->mesh.get()})
            if (tin != nullptr) total += tin->footprint();
        return total;
    }

private:
    void swap() {
        doc_.swapEditableState(*state_);
        doc_.changed();
    }
    CVornMeshDoc& doc_;
    // The state on the other side of this step: before it while it is done,
    // after it while it is undone.
    std::unique_ptr<EditableState> state_;
};

// A condition set on a few segments: their codes and values, both ways.
class CVornMeshDoc::ConditionsCommand : public UndoCommand {
public:
    ConditionsCommand(CVornMeshDoc& doc, std::vector<ConditionChange> changes)
        : UndoCommand("Set Boundary Condition"), doc_(doc), changes_(std::move(changes)) {}
    void undo() override { write(0); }
    void redo() override { write(1); }
    std::size_t bytes() const override {
        return UndoCommand::bytes() + changes_.capacity() * sizeof(ConditionChange);
    }

private:
    void write(int side) {
        for (const ConditionChange& change : changes_) {
            change.segment->code = change.code[side];
            change.segment->value = change.value[side];
        }
        doc_.changedKeepingShape();
    }
    CVornMeshDoc& doc_;
    std::vector<ConditionChange> changes_;
};

void CVornMeshDoc::keepConditionStep(std::vector<ConditionChange> changes) {
    undo_.push(std::make_unique<ConditionsCommand>(*this, std::move(changes)));
}

CVornMeshDoc::Operation::Operation(CVornMeshDoc& doc) : doc_(doc) { ++doc_.operationDepth_; }

CVornMeshDoc::Operation::~Operation() {
    if (--doc_.operationDepth_ > 0 || !doc_.changePending_) return;
    doc_.changePending_ = false;
    if (doc_.updateAllViews) doc_.updateAllViews();
}

CVornMeshDoc::EditRecord::EditRecord(CVornMeshDoc& doc, std::string text)
    : operation_(doc), doc_(doc), text_(std::move(text)), editsBefore_(doc.edits_) {
    if (!doc_.undoEnabled_ || doc_.recordDepth_++ > 0) return;
    // The edit goes on copies; the originals stay with the step.
    kept_ = std::make_unique<EditableState>();
    kept_->boundary = doc_.boundary_ ? doc_.boundary_->clone() : nullptr;
    kept_->mesh = doc_.mesh_ ? doc_.mesh_->clone() : nullptr;
    kept_->meshContours = doc_.meshContours_;
    kept_->triangulated = doc_.triangulated_;
    kept_->boundaryNodesGenerated = doc_.boundaryNodesGenerated_;
    kept_->boundaryChanged = doc_.boundaryChanged_;
    kept_->triangulationCurrent = doc_.triangulationCurrent_;
    kept_->smoothingBias = doc_.smoothingBias_;
    kept_->minimumQI = doc_.minimumQI_;
    kept_->fillRandom = doc_.fillRandom_;
    doc_.swapEditableState(*kept_);
}

CVornMeshDoc::EditRecord::~EditRecord() {
    if (kept_ == nullptr) {
        if (doc_.undoEnabled_ && doc_.recordDepth_ > 0) --doc_.recordDepth_;
        return;
    }
    --doc_.recordDepth_;
    if (doc_.edits_ == editsBefore_) {
        // Nothing changed (a refusal, a Cancel): the originals come back.
        doc_.swapEditableState(*kept_);
        return;
    }
    doc_.undo_.push(std::make_unique<EditCommand>(doc_, text_, std::move(kept_)));
}

}  // namespace vorn
