#pragma once
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Prompter.h"

namespace vorn {

// A Prompter for tests and the command line: it answers from a queue given in
// advance and records everything it was shown, in order.
//
//   ScriptedPrompter user;
//   user.answer(Answer::yes).answer(std::string("mesh.msh"));
//   doc.saveMeshAs(user);
//   EXPECT_EQ(user.shown().back().text, "...");
//
// A box with only an OK button takes nothing from the queue. A question takes
// the next queued Answer, a text or file prompt the next queued string (or
// `cancel()`); a queued answer of the wrong kind, or an empty queue, closes the
// prompt as Cancel would and counts as unanswered.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { message, inputLine, openFile, saveFile };
    struct Shown {
        Kind kind;
        std::string text;     // the message, the input prompt, or the file dialog's title
        std::string caption;  // the message's caption or the input dialog's title
        std::string detail;   // the input's default text, or the file filter
        Buttons buttons = Buttons::ok;
        MessageIcon icon = MessageIcon::none;
    };

    ScriptedPrompter& answer(Answer a);
    ScriptedPrompter& answer(const std::string& text);
    ScriptedPrompter& cancel();  // the next text or file prompt is cancelled

    Answer message(const std::string& text, Buttons buttons, MessageIcon icon,
                   const std::string& caption) override;
    std::optional<std::string> inputLine(const std::string& title, const std::string& prompt,
                                         const std::string& defaultText) override;
    std::optional<std::string> openFile(const FileChoice& choice) override;
    std::optional<std::string> saveFile(const FileChoice& choice) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // The texts of the messages shown, in order.
    std::vector<std::string> messages() const;
    int unanswered() const { return unanswered_; }
    // Drops the answers no prompt took.
    void discardPending() { queue_.clear(); }
    std::size_t pending() const { return queue_.size(); }

private:
    using Scripted = std::variant<Answer, std::optional<std::string>>;
    std::optional<std::string> nextText();

    std::deque<Scripted> queue_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};

}  // namespace vorn
