#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "platform/ScriptedPrompter.h"

namespace vorn::cli {

// Prints every message a document shows, as the desktop program would show
// them. The commands call operations that take their values, so no question
// should come; one that does is answered as Cancel and counted (unanswered()).
class ConsolePrompter : public ScriptedPrompter {
public:
    Answer message(const std::string& text, Buttons buttons, MessageIcon icon,
                   const std::string& caption) override {
        if (onMessage) onMessage();
        std::fprintf(stderr, "vorn: %s\n", text.c_str());
        return ScriptedPrompter::message(text, buttons, icon, caption);
    }
    // Called before a message is printed: clears a progress line.
    std::function<void()> onMessage;
};

}  // namespace vorn::cli
