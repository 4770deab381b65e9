#pragma once
// The shortest decimal text that reads back as a double: the bytes
// std::to_chars(out, out + 32, v) writes, faster for the numbers point files
// and meshes are full of (1 to 1e11 with up to four decimals, such as surveyed
// coordinates in metres).
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vorn {

// Writes at most 32 characters at `out`; returns the end.
inline char* writeShortest(char* out, double v) {
    const double a = v < 0 ? -v : v;
    if (a >= 1.0 && a < 1e11) {
        // a * 1e4 < 1e15: a's rounding interval, scaled by 1e4, is under 0.25
        // wide and holds at most one whole number, the nearest to the product.
        // When that number over 1e4 rounds back to a, its text with four
        // decimals, trailing zeros cut, is the shortest that reads back as a;
        // else no text with four decimals or fewer does.
        std::uint64_t m = static_cast<std::uint64_t>(a * 1e4 + 0.5);
        if (static_cast<double>(m) / 1e4 == a) {
            int decimals = 4;
            while (decimals > 0 && m % 10 == 0) {
                m /= 10;
                --decimals;
            }
            // A whole number ending in zero may be shorter as 1e+06: left to to_chars.
            if (decimals > 0 || m % 10 != 0) {
                char digits[24];
                const char* end = std::to_chars(digits, digits + sizeof digits, m).ptr;
                const auto whole = static_cast<std::size_t>(end - digits - decimals);
                if (v < 0) *out++ = '-';
                std::memcpy(out, digits, whole);
                out += whole;
                if (decimals > 0) {
                    *out++ = '.';
                    std::memcpy(out, digits + whole, static_cast<std::size_t>(decimals));
                    out += decimals;
                }
                return out;
            }
        }
    }
    return std::to_chars(out, out + 32, v).ptr;
}

}  // namespace vorn
