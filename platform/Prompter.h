#pragma once
#include <optional>
#include <string>

namespace vorn {

// How a message box looks and which buttons it offers.
enum class MessageIcon { none, information, warning, error, question };
enum class Buttons { ok, okCancel, yesNo, yesNoCancel };
// The button that closed a message box.
enum class Answer { ok, cancel, yes, no };

// What a file dialog offers. `filter` is in the "Name (*.ext)|*.ext|All Files|*.*||"
// form: pairs of a description and a pattern, separated and ended by '|'.
struct FileChoice {
    std::string filter;
    std::string defaultExtension;  // with its dot, e.g. ".msh"; empty for none
    std::string title;             // empty: the platform's own
    std::string initialName;
};

// Everything a document asks of the user goes through here, so that the
// documents never show a window themselves: the desktop programs answer with
// dialogs, the tests and the command line with scripted answers.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A modal message; the button that closed it. `caption` empty: the program's name.
    virtual Answer message(const std::string& text, Buttons buttons = Buttons::ok,
                           MessageIcon icon = MessageIcon::none,
                           const std::string& caption = {}) = 0;
    // One line of text, as the input dialog asks for a number: the text as
    // typed, or nothing on Cancel.
    virtual std::optional<std::string> inputLine(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& defaultText) = 0;
    // A file to open (it must exist) or to save to; nothing on Cancel.
    virtual std::optional<std::string> openFile(const FileChoice& choice) = 0;
    virtual std::optional<std::string> saveFile(const FileChoice& choice) = 0;

    // Plain information with an OK button.
    void tell(const std::string& text) { message(text); }
    // A Yes/No question: true for Yes.
    bool askYesNo(const std::string& text) {
        return message(text, Buttons::yesNo, MessageIcon::question) == Answer::yes;
    }
    // A Yes/No/Cancel question.
    Answer askYesNoCancel(const std::string& text) {
        return message(text, Buttons::yesNoCancel, MessageIcon::question);
    }
};

}  // namespace vorn
