#pragma once
#include <optional>
#include <string>

namespace vorn::cli {

struct RoughnessOptions {
    std::string radius;                  // hydraulic radius R, metres
    std::optional<std::string> manning;  // Manning's n: print ks
    std::optional<std::string> ks;       // ks, metres: print Manning's n
};

// `vorn roughness --radius R (--manning N | --ks KS)`: the roughness
// converter of the bed editor, printing the other value with 15 significant
// digits. R must lie between 0 and 1e9, as the bed editor checks it. Returns
// the exit code: 0, or 2 when a value is not a number or R is out of range.
int runRoughness(const RoughnessOptions& options);

}  // namespace vorn::cli
