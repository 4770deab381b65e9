#pragma once
// How the editors' dialogs turn the text of an edit box into a value.
//
// Every numeric edit box is exchanged as a double (or an integer where the
// dialog says so). A text that is not a number is refused with
// numberMessage(); a number outside its field's closed range with
// rangeMessage(), which names the two bounds. Text fields refuse more than
// their maximum number of characters with textLengthMessage(). A refused field
// keeps its dialog open with that field focused; reading the fields stops at
// the first refusal, so a dialog shows one message at a time.
//
// Doubles are shown with 15 significant digits (%.15g), in edit boxes and in
// messages alike.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Which editor a dialog belongs to: the bed and ice editors' dialogs differ in
// labels, control numbers, ranges and reading order.
enum class TopoEditor { bed, ice };

// A closed interval [low, high] that a field's value must lie in.
struct ValueRange {
    double low;
    double high;
    bool contains(double v) const { return v >= low && v <= high; }
};

// The outcome of reading one field: the value, or the message that refuses it.
template <class T>
struct Checked {
    std::optional<T> value;  // set exactly when the text was accepted
    std::string message;     // empty exactly when the text was accepted
    bool ok() const { return value.has_value(); }
};

// A refused field of a dialog: its control number (the field the dialog
// focuses) and the message to show.
struct FieldFailure {
    int control = 0;
    std::string message;
    bool operator==(const FieldFailure&) const = default;
};

// What a dialog's fields yielded. Fields are read in the dialog's order and the
// reading stops at the first refusal: `values` then holds the fields read
// before it, while the refused field and every later one keep the values the
// dialog held before. A modal dialog's OK takes effect only when `failure` is
// empty; the node dialog writes `values` into its node either way.
template <class Values>
struct DialogReading {
    Values values;
    std::optional<FieldFailure> failure;
    bool accepted() const { return !failure.has_value(); }
};

// %.15g, the format of every double in an edit box or a message.
std::string formatDouble(double v);

// The message texts.
std::string numberMessage();                               // "Please enter a number."
std::string integerMessage();                              // "Please enter an integer."
std::string rangeMessage(double low, double high);         // "... a number between L and H."
std::string integerRangeMessage(int low, int high);        // "... an integer between L and H."
std::string textLengthMessage(std::size_t maxCharacters);  // "Enter no more than N characters."

// A decimal number (optional sign, digits with an optional point, optional
// exponent), blanks around it allowed. "inf", "nan", hexadecimal, an empty box
// and a number beyond a double's exponent range (1e400, 1e-400) are not numbers.
Checked<double> readDouble(std::string_view text);
Checked<double> readDouble(std::string_view text, ValueRange range);

// An optionally signed decimal integer that fits an int, blanks around it allowed.
Checked<int> readInteger(std::string_view text);
Checked<int> readInteger(std::string_view text, int low, int high);

// A text of at most `maxCharacters` characters (UTF-8 code points), kept as typed.
Checked<std::string> readText(std::string_view text, std::size_t maxCharacters);

// Number of characters of a UTF-8 text (bytes that do not continue a sequence).
std::size_t characterCount(std::string_view text);

}  // namespace vorn
