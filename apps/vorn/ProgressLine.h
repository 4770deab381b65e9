#pragma once
#include <cstdio>

namespace vorn::cli {

// A progress line on a terminal, rewritten in place; redrawn only when the
// shown percentage or the stage changes.
class ProgressLine {
public:
    void update(const char* stage, double fraction) {
        const int percent = static_cast<int>(fraction * 100.0 + 0.5);
        if (percent == lastPercent_ && stage == lastStage_) return;
        lastPercent_ = percent;
        lastStage_ = stage;
        std::fprintf(stderr, "\r%-24s %3d%%", stage != nullptr ? stage : "", percent);
        std::fflush(stderr);
        shown_ = true;
    }
    void clear() {
        if (!shown_) return;
        std::fprintf(stderr, "\r%32s\r", "");
        std::fflush(stderr);
        shown_ = false;
    }

private:
    int lastPercent_ = -1;
    const char* lastStage_ = nullptr;
    bool shown_ = false;
};

}  // namespace vorn::cli
