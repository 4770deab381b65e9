/*
 * Plays back a queue of scripted answers to prompts and logs each prompt shown. answer and cancel
 * append to one deque whose entries are either an Answer or an optional string. message takes an
 * Answer from its front, and the text and file prompts take a string through nextText. Each prompt
 * is put in shown_ before its answer is looked up, so a prompt left unanswered still appears in
 * the log.
 */
#include "platform/ScriptedPrompter.h"

namespace vorn {

ScriptedPrompter& ScriptedPrompter::answer(Answer a) {
    queue_.emplace_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answer(const std::string& text) {
    queue_.emplace_back(std::optional<std::string>(text));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::cancel() {
    // An empty optional: nextText returns it as nullopt, like a cancelled dialog, but it is a
    // scripted answer, so it is popped and is not counted as unanswered.
    queue_.emplace_back(std::optional<std::string>());
    return *this;
}

Answer ScriptedPrompter::message(const std::string& text, Buttons buttons, MessageIcon icon,
                                 const std::string& caption) {
    shown_.push_back({Kind::message, text, caption, {}, buttons, icon});
    if (buttons == Buttons::ok) return Answer::ok;  // nothing to decide, nothing taken
    // A front entry of the wrong kind is left in the queue, so it can still answer the next prompt
    // of its own kind.
    if (queue_.empty() || !std::holds_alternative<Answer>(queue_.front())) {
        ++unanswered_;
        return Answer::cancel;
    }
    const Answer a = std::get<Answer>(queue_.front());
    queue_.pop_front();
    return a;
}

std::optional<std::string> ScriptedPrompter::nextText() {
    if (queue_.empty() || !std::holds_alternative<std::optional<std::string>>(queue_.front())) {
        ++unanswered_;
        return std::nullopt;
    }
    std::optional<std::string> text = std::get<std::optional<std::string>>(queue_.front());
    queue_.pop_front();
    return text;
}

std::optional<std::string> ScriptedPrompter::inputLine(const std::string& title,
                                                       const std::string& prompt,
                                                       const std::string& defaultText) {
    shown_.push_back(
        {Kind::inputLine, prompt, title, defaultText, Buttons::okCancel, MessageIcon::none});
    return nextText();
}

std::optional<std::string> ScriptedPrompter::openFile(const FileChoice& choice) {
    shown_.push_back(
        {Kind::openFile, choice.title, {}, choice.filter, Buttons::okCancel, MessageIcon::none});
    return nextText();
}

std::optional<std::string> ScriptedPrompter::saveFile(const FileChoice& choice) {
    shown_.push_back(
        {Kind::saveFile, choice.title, {}, choice.filter, Buttons::okCancel, MessageIcon::none});
    return nextText();
}

std::vector<std::string> ScriptedPrompter::messages() const {
    std::vector<std::string> out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::message) out.push_back(s.text);
    return out;
}

}  // namespace vorn
