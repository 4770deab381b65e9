#pragma once
// The keys' moves of the background photograph as steps of the active
// document's undo stack. The photograph is the program's, not the document's,
// and no file stores where it was moved, so these steps leave the document
// unmodified.
#include <cstdint>
#include <functional>
#include <memory>

#include "editing/UndoCommand.h"

namespace vorn {

struct BackgroundImage;

// Where the keys have put the photograph: its nudged origin, or none.
struct BackgroundPosition {
    bool adjusted = false;
    double x = 0;  // the adjusted origin, in use while adjusted
    double y = 0;

    static BackgroundPosition of(const BackgroundImage& background);
    bool operator==(const BackgroundPosition&) const = default;
};

// One move of the photograph between two positions. Undo and redo put the
// position back and call `shown` so the views redraw; after a new photograph
// (or georeference) has been placed they change nothing, since its nudges
// started afresh. Nudges merge into a run; a reset to the georeferenced
// origin stands alone.
class BackgroundMove : public UndoCommand {
public:
    static constexpr const char* kNudgeText = "Nudge Background";
    static constexpr const char* kResetText = "Reset Background Position";

    BackgroundMove(BackgroundImage& background, BackgroundPosition before, BackgroundPosition after,
                   std::function<void()> shown);

    void undo() override { apply(before_); }
    void redo() override { apply(after_); }
    int id() const override;
    bool mergeWith(const UndoCommand& next) override;
    bool changesDocument() const override { return false; }

private:
    void apply(const BackgroundPosition& position);
    bool reset() const { return !after_.adjusted; }

    BackgroundImage& background_;
    std::uint64_t placement_;
    BackgroundPosition before_;
    BackgroundPosition after_;
    std::function<void()> shown_;
};

// The step for a key that moved `background` from `before` to where it is now;
// null when no photograph is loaded or it shows where it showed before.
std::unique_ptr<UndoCommand> backgroundMove(BackgroundImage& background,
                                            const BackgroundPosition& before,
                                            std::function<void()> shown);

}  // namespace vorn
