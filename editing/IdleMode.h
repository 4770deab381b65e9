#pragma once
#include "editing/EditMode.h"

namespace vorn {

// No mode: the arrow, and every event left to the view and the program.
class IdleMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::Idle; }
};

}  // namespace vorn
