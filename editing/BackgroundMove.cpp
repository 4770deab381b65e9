/*
 * Records key nudges and resets of the background photograph as undo steps. backgroundMove
 * captures the position after a key and builds a step only when the shown origin changed; nudges
 * merge through id and mergeWith, and undo or redo write back only within the placement captured
 * at construction.
 */
#include "editing/BackgroundMove.h"

#include <utility>

#include "render/BackgroundImage.h"

namespace vorn {

namespace {

// The stack lets only commands of one id try to merge; mergeWith checks the
// kind as well, so another command's id being the same costs nothing.
constexpr int kNudgeId = 0x4e424b47;

// The origin the photograph is drawn from at `position`.
std::pair<double, double> shownOrigin(const BackgroundImage& background,
                                      const BackgroundPosition& position) {
    // An unadjusted position shows the georeferenced origin, so two unadjusted positions with
    // different stored x and y compare equal here.
    return position.adjusted ? std::pair{position.x, position.y}
                             : std::pair{background.originX, background.originY};
}

}  // namespace

BackgroundPosition BackgroundPosition::of(const BackgroundImage& background) {
    return {background.adjusted, background.adjustedOriginX, background.adjustedOriginY};
}

BackgroundMove::BackgroundMove(BackgroundImage& background, BackgroundPosition before,
                               BackgroundPosition after, std::function<void()> shown)
    : UndoCommand(after.adjusted ? kNudgeText : kResetText),
      background_(background),
      placement_(background.placements),
      before_(before),
      after_(after),
      shown_(std::move(shown)) {}

// A reset returns -1, so the stack never tries to merge it; every nudge shares one id.
int BackgroundMove::id() const { return reset() ? -1 : kNudgeId; }

bool BackgroundMove::mergeWith(const UndoCommand& next) {
    const auto* move = dynamic_cast<const BackgroundMove*>(&next);
    // A nudge joins only for the same photograph and placement; the merged step keeps its own
    // before_ and takes the newer after_.
    if (move == nullptr || move->reset() || &move->background_ != &background_ ||
        move->placement_ != placement_)
        return false;
    after_ = move->after_;
    return true;
}

void BackgroundMove::apply(const BackgroundPosition& position) {
    // A placement made since this step means its nudges started afresh, so the stored position is
    // left unwritten.
    if (background_.placements != placement_) return;
    background_.adjusted = position.adjusted;
    background_.adjustedOriginX = position.x;
    background_.adjustedOriginY = position.y;
    if (shown_) shown_();
}

std::unique_ptr<UndoCommand> backgroundMove(BackgroundImage& background,
                                            const BackgroundPosition& before,
                                            std::function<void()> shown) {
    const BackgroundPosition after = BackgroundPosition::of(background);
    if (!background.loaded() || shownOrigin(background, before) == shownOrigin(background, after))
        return nullptr;
    return std::make_unique<BackgroundMove>(background, before, after, std::move(shown));
}

}  // namespace vorn
