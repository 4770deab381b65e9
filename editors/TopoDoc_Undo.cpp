// Undo in the bed and ice editors: whole-TIN steps keep the TIN they replaced;
// value steps keep the values they replaced.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/TopoDoc.h"
#include "editors/TopoDocUndo.h"
#include "model/Ice.h"
#include "model/Node.h"
#include "model/Triangle.h"

namespace vorn {

struct CTopoDoc::EditableState {
    std::unique_ptr<Tin> tin;
    bool triangulated = false;
    // The ice editor's global properties, which an import reads from the file.
    double specificGravity = Ice::kDefaultSpecificGravity;
    // The coordinate system an import gives a document that had none (or
    // reprojects it into); the .prj a save writes follows it.
    std::string crs;
};

void CTopoDoc::swapEditableState(EditableState& state) {
    std::swap(tin_, state.tin);
    pickIndex_.invalidate();
    std::swap(triangulated_, state.triangulated);
    std::swap(crs_, state.crs);
    if (Ice* globals = globalProperties())
        std::swap(globals->specificGravity, state.specificGravity);
    // Pointers into the TIN do not follow it: the selection and the node
    // dialog's node go, and the views build their triangles anew.
    currentNode_ = nullptr;
    hideNodeDialog();
    retriangulated_ = true;
    sidesStale_ = tin_ && !tin_->sides.empty();
}

void CTopoDoc::setUndoEnabled(bool on) {
    undoEnabled_ = on;
    undo_.onChange = [this] {
        if (undoEnabled_) modified_ = !undo_.isClean();
        if (undoChanged) undoChanged();
    };
}

namespace {

// The memory of a vector's elements, for the stack's accounting.
template <class T>
std::size_t vectorBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

}  // namespace

class CTopoDoc::ValuesCommand : public UndoCommand {
public:
    ValuesCommand(CTopoDoc& doc, const std::string& text,
                  std::vector<std::pair<Node*, double>> before, double value, double& current,
                  double currentBefore, std::function<void(Node&, double)> set)
        : UndoCommand(text),
          doc_(doc),
          before_(std::move(before)),
          value_(value),
          current_(current),
          currentBefore_(currentBefore),
          set_(std::move(set)) {}
    void undo() override {
        for (const auto& [node, old] : before_) set_(*node, old);
        current_ = currentBefore_;
        doc_.changedInPlace();
    }
    void redo() override {
        for (const auto& [node, old] : before_) set_(*node, value_);
        current_ = value_;
        doc_.changedInPlace();
    }
    std::size_t bytes() const override { return UndoCommand::bytes() + vectorBytes(before_); }

private:
    CTopoDoc& doc_;
    // Each node the command set, with its value before.
    std::vector<std::pair<Node*, double>> before_;
    double value_;
    double& current_;
    double currentBefore_;
    std::function<void(Node&, double)> set_;
};

class CTopoDoc::SettingCommand : public UndoCommand {
public:
    SettingCommand(CTopoDoc& doc, const std::string& text, double& setting, double before)
        : UndoCommand(text), doc_(doc), setting_(setting), other_(before) {}
    void undo() override { swap(); }
    void redo() override { swap(); }

private:
    void swap() {
        std::swap(setting_, other_);
        doc_.changedInPlace();
    }
    CTopoDoc& doc_;
    double& setting_;
    double other_;  // the value on the other side of this step
};

// The node dialog's five values of one node, before and after: a delta of a
// few dozen bytes, so that long runs of node edits stay cheap to keep.
class CTopoDoc::NodeFieldsCommand : public UndoCommand {
public:
    NodeFieldsCommand(CTopoDoc& doc, Node& node, NodeFieldValues before, NodeFieldValues after)
        : UndoCommand("Edit Node"),
          doc_(doc),
          node_(node),
          before_(std::move(before)),
          after_(std::move(after)) {}
    void undo() override { write(before_); }
    void redo() override { write(after_); }
    std::size_t bytes() const override {
        return UndoCommand::bytes() + sizeof(*this) - sizeof(UndoCommand) +
               before_.code.capacity() + after_.code.capacity();
    }

private:
    void write(const NodeFieldValues& values) {
        doc_.changedFields(doc_.writeFieldsOf(node_, values));
    }
    CTopoDoc& doc_;
    Node& node_;
    NodeFieldValues before_;
    NodeFieldValues after_;
};

void CTopoDoc::writeNodeFields(Node& node, const NodeFieldValues& values) {
    NodeFieldValues before = fieldsOf(node);
    const bool moved = writeFieldsOf(node, values);
    NodeFieldValues after = fieldsOf(node);
    if (after == before) return;
    changedFields(moved);
    if (!undoEnabled_) {
        modified_ = true;
        return;
    }
    undo_.push(
        std::make_unique<NodeFieldsCommand>(*this, node, std::move(before), std::move(after)));
}

void CTopoDoc::setSetting(const std::string& text, double& setting, double value) {
    const double before = setting;
    if (value == before) return;
    setting = value;
    // The file stores the setting: closing after the change asks to save it.
    if (undoEnabled_)
        undo_.push(std::make_unique<SettingCommand>(*this, text, setting, before));
    else
        modified_ = true;
}

void CTopoDoc::setEverywhereOrInRegion(const std::string& text, double value, double& current,
                                       const std::function<double(const Node&)>& get,
                                       const std::function<void(Node&, double)>& set) {
    const double currentBefore = current;
    current = value;
    if (!tin_) return;
    std::vector<std::pair<Node*, double>> before;
    for (Node* n : each<Node>(tin_->nodes)) {
        if (region_) {
            const Triangle* t = region_->locate(n);
            if (t == nullptr || !t->isActive()) continue;
        }
        if (undoEnabled_) before.emplace_back(n, get(*n));
        set(*n, value);
    }
    if (!tin_->nodes.empty()) modified_ = true;
    changedInPlace();
    // A value set in a region is named after it: "Set Region Roughness".
    const std::string stepText =
        region_ && text.rfind("Set ", 0) == 0 ? "Set Region " + text.substr(4) : text;
    if (undoEnabled_)
        undo_.push(std::make_unique<ValuesCommand>(*this, stepText, std::move(before), value,
                                                   current, currentBefore, set));
}

CTopoDoc::EditRecord::EditRecord(CTopoDoc& doc, std::string text)
    : doc_(doc), text_(std::move(text)), editsBefore_(doc.edits_) {
    if (!doc_.undoEnabled_ || doc_.recordDepth_++ > 0) return;
    kept_ = std::make_unique<EditableState>();
    kept_->tin = doc_.tin_ ? doc_.tin_->clone() : nullptr;
    kept_->triangulated = doc_.triangulated_;
    kept_->crs = doc_.crs_;
    if (const Ice* globals = doc_.globalProperties())
        kept_->specificGravity = globals->specificGravity;
    doc_.swapEditableState(*kept_);
}

CTopoDoc::EditRecord::~EditRecord() {
    if (kept_ == nullptr) {
        if (doc_.undoEnabled_ && doc_.recordDepth_ > 0) --doc_.recordDepth_;
        return;
    }
    --doc_.recordDepth_;
    if (doc_.edits_ == editsBefore_) {
        doc_.swapEditableState(*kept_);
        return;
    }
    class TinCommand : public UndoCommand {
    public:
        TinCommand(CTopoDoc& doc, std::string text, std::unique_ptr<EditableState> state)
            : UndoCommand(std::move(text)), doc_(doc), state_(std::move(state)) {}
        void undo() override { swap(); }
        void redo() override { swap(); }
        std::size_t bytes() const override {
            return UndoCommand::bytes() + (state_->tin ? state_->tin->footprint() : 0);
        }

    private:
        void swap() {
            doc_.swapEditableState(*state_);
            doc_.changed();
        }
        CTopoDoc& doc_;
        std::unique_ptr<EditableState> state_;
    };
    doc_.undo_.push(std::make_unique<TinCommand>(doc_, text_, std::move(kept_)));
}

}  // namespace vorn
