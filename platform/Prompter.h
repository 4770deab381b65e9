#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PromptForm.h"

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

    // One line as inputLine asks for it, with a check box labelled `option`
    // under it: the text as typed, or nothing on Cancel. `checked` is the box's
    // state as the dialog opens and, after OK, as it was left. This default
    // asks for the line alone and leaves `checked` as it is.
    virtual std::optional<std::string> inputLineWithOption(const std::string& title,
                                                           const std::string& prompt,
                                                           const std::string& defaultText,
                                                           const std::string& option,
                                                           bool& checked) {
        static_cast<void>(option);
        static_cast<void>(checked);
        return inputLine(title, prompt, defaultText);
    }

    // Judges a line as typed: the message that refuses it, or nothing when it is taken.
    using LineCheck = std::function<std::optional<std::string>(const std::string&)>;
    // One line that must pass `check`: the accepted text, or nothing on Cancel.
    // A refused text is reported with the check's message and asked for again
    // with the text as typed. This default closes the input and opens it anew
    // after each message; a desktop prompter keeps its dialog open instead.
    virtual std::optional<std::string> inputCheckedLine(const std::string& title,
                                                        const std::string& prompt,
                                                        const std::string& defaultText,
                                                        const LineCheck& check) {
        std::string typed = defaultText;
        for (;;) {
            std::optional<std::string> entry = inputLine(title, prompt, typed);
            if (!entry) return std::nullopt;
            const std::optional<std::string> refusal = check(*entry);
            if (!refusal) return entry;
            message(*refusal, Buttons::ok, MessageIcon::warning);
            typed = *entry;
        }
    }
    // The form's fields together: true on OK, with each number's value and each
    // box's state as taken; false on Cancel, with the form as it was. A number
    // out of its field's range is refused with a message and asked for again.
    // This default asks for the numbers one after the other, as inputCheckedLine
    // does, then each check box as a Yes/No question; a desktop prompter shows
    // them all in one dialog instead.
    virtual bool askForm(PromptForm& form) {
        std::vector<double> values;
        for (const FormNumber& field : form.numbers) {
            const std::optional<std::string> typed = inputCheckedLine(
                form.title, field.label, field.defaultText,
                [&field](const std::string& text) { return formNumberRefusal(field, text); });
            if (!typed) return false;
            values.push_back(formNumberIn(*typed).value_or(0.0));
        }
        std::vector<bool> ticks;
        for (const FormCheck& box : form.checks) {
            const Answer a =
                message(box.label + "?", Buttons::yesNoCancel, MessageIcon::question, form.title);
            if (a == Answer::cancel) return false;
            ticks.push_back(a == Answer::yes);
        }
        for (std::size_t i = 0; i < values.size(); ++i) form.numbers[i].value = values[i];
        for (std::size_t i = 0; i < ticks.size(); ++i) form.checks[i].checked = ticks[i];
        return true;
    }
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
