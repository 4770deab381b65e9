#pragma once
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A number the form asks for, with the range it must fall in. An open end
// refuses the bound itself (a quality index of exactly 0 means nothing).
struct FormNumber {
    std::string label;
    std::string defaultText;  // as the field shows it when the form opens
    double lowest = -std::numeric_limits<double>::infinity();
    bool lowestAllowed = true;
    double highest = std::numeric_limits<double>::infinity();
    bool highestAllowed = true;
    double value = 0;  // the number taken, after OK
};

// A yes-or-no choice shown as a check box.
struct FormCheck {
    std::string label;
    bool checked = false;  // as the form opens and, after OK, as it was left
};

// Several values asked for together: the numbers first, one under the other,
// then the check boxes, then OK and Cancel.
struct PromptForm {
    std::string title;
    std::vector<FormNumber> numbers;
    std::vector<FormCheck> checks;
};

// A number field between `lowest` and `highest`; with `openEnds` the bounds
// themselves are refused.
FormNumber formNumber(std::string label, std::string defaultText, double lowest, double highest,
                      bool openEnds);

// The number in `typed`, or nothing when it is not a whole number (blanks
// around it are allowed).
std::optional<double> formNumberIn(const std::string& typed);

// Judges `typed` for `field`: the message that refuses it, or nothing when it
// is a number in the field's range.
std::optional<std::string> formNumberRefusal(const FormNumber& field, const std::string& typed);

}  // namespace vorn
