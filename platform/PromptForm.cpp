/*
 * Builds number fields and judges text typed into them: it parses one finite number, checks it
 * against the field's bounds and words a refusal that names the range.
 */
#include "platform/PromptForm.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vorn {

namespace {

std::string bound(double value) {
    char text[32];
    // %g keeps six significant digits, so 0.8660254 prints as 0.866025.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "greater than 0 and less than 0.866025", "at least 0", ...
std::string rangeText(const FormNumber& field) {
    std::string text;
    // An infinite bound is left unsaid; when both bounds are infinite the text is empty.
    if (std::isfinite(field.lowest))
        text = (field.lowestAllowed ? "at least " : "greater than ") + bound(field.lowest);
    if (std::isfinite(field.highest)) {
        if (!text.empty()) text += " and ";
        text += (field.highestAllowed ? "at most " : "less than ") + bound(field.highest);
    }
    return text;
}

}  // namespace

FormNumber formNumber(std::string label, std::string defaultText, double lowest, double highest,
                      bool openEnds) {
    return {std::move(label), std::move(defaultText), lowest, !openEnds, highest, !openEnds, 0.0};
}

std::optional<double> formNumberIn(const std::string& typed) {
    const char* begin = typed.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Refuses text with no number, an ERANGE from strtod, and inf or nan spellings, which parse
    // but are not finite.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

std::optional<std::string> formNumberRefusal(const FormNumber& field, const std::string& typed) {
    const std::optional<double> value = formNumberIn(typed);
    const bool aboveLowest =
        value && (field.lowestAllowed ? *value >= field.lowest : *value > field.lowest);
    const bool belowHighest =
        value && (field.highestAllowed ? *value <= field.highest : *value < field.highest);
    // Unparsable text gets the same message: label Index, above 0 and at most 1 yields the label,
    // a line break, then "enter a number greater than 0 and at most 1."
    if (value && aboveLowest && belowHighest) return std::nullopt;
    const std::string range = rangeText(field);
    return field.label + ":\nenter a number" + (range.empty() ? "" : " " + range) + ".";
}

}  // namespace vorn
