/*
 * Parses text typed into editor fields as doubles, integers or length-limited text. Each reader
 * returns a Checked that holds either the value or the message to show the user. Doubles must
 * first match a strict decimal grammar, so forms that from_chars would otherwise accept, such as
 * inf and nan, are refused.
 */
#include "editors/ValueChecks.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace vorn {
namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks are removed from both ends: " 2.5 " becomes "2.5".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The sign is taken off first: from_chars accepts a minus but not a plus.
std::string_view withoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

// Sign, digits with an optional point (at least one digit), optional exponent.
bool isDecimalNumber(std::string_view t) {
    // Digits before and after the point are counted together: ".5" and "5." pass, while "." and
    // "1e" fail because "1e" has no exponent digits.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i == start) return false;
    }
    return i == t.size();
}

template <class T>
Checked<T> refused(std::string message) {
    return Checked<T>{std::nullopt, std::move(message)};
}

}  // namespace

std::string formatDouble(double v) {
    char buffer[40];
    // Fifteen significant digits print 0.1 as "0.1" in range messages rather than with a long tail
    // of digits.
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

std::string numberMessage() { return "Please enter a number."; }

std::string integerMessage() { return "Please enter an integer."; }

std::string rangeMessage(double low, double high) {
    return "Please enter a number between " + formatDouble(low) + " and " + formatDouble(high) +
           ".";
}

std::string integerRangeMessage(int low, int high) {
    return "Please enter an integer between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

std::string textLengthMessage(std::size_t maxCharacters) {
    return "Enter no more than " + std::to_string(maxCharacters) + " characters.";
}

Checked<double> readDouble(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (!isDecimalNumber(t)) return refused<double>(numberMessage());
    const std::string_view digits = withoutPlus(t);
    double v = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars also reports values out of range, so "1e999" is refused here.
    if (error != std::errc{} || end != digits.data() + digits.size())
        return refused<double>(numberMessage());
    return Checked<double>{v, {}};
}

Checked<double> readDouble(std::string_view text, ValueRange range) {
    Checked<double> read = readDouble(text);
    if (read.ok() && !range.contains(*read.value))
        return refused<double>(rangeMessage(range.low, range.high));
    return read;
}

Checked<int> readInteger(std::string_view text) {
    std::string_view t = trimmed(text);
    // from_chars for int takes a minus but not a plus, so a plus is removed first; "+-5" would
    // then read as -5, so it is refused.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return refused<int>(integerMessage());
    }
    int v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Overflow such as "99999999999" is refused, and so is "1.5", because parsing stops at the
    // point.
    if (error != std::errc{} || end != t.data() + t.size()) return refused<int>(integerMessage());
    return Checked<int>{v, {}};
}

Checked<int> readInteger(std::string_view text, int low, int high) {
    Checked<int> read = readInteger(text);
    // Both bounds are inclusive.
    if (read.ok() && (*read.value < low || *read.value > high))
        return refused<int>(integerRangeMessage(low, high));
    return read;
}

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted, so the two-byte
    // "é" counts as one character.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

Checked<std::string> readText(std::string_view text, std::size_t maxCharacters) {
    // The limit counts characters, not bytes, and the text is not trimmed before counting.
    if (characterCount(text) > maxCharacters)
        return refused<std::string>(textLengthMessage(maxCharacters));
    return Checked<std::string>{std::string(text), {}};
}

}  // namespace vorn
