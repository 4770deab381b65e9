#pragma once
// The roughness converter: Manning's n to the effective roughness height ks
// and back, for a hydraulic radius R, by equating Manning's Chezy coefficient
// R^(1/6) / n with the logarithmic law sqrt(g) * 2.5 * ln(12 R / ks):
//
//   ks = 12 R / exp( R^(1/6) / (2.5 sqrt(9.806) n) )
//   n  = R^(1/6) / ( 2.5 sqrt(9.806) ln(12 R / ks) )
//
// Nothing guards the formulas: whatever the arithmetic yields (0, infinity,
// not a number) is the result. It is a calculator only and changes no document.
#include <optional>
#include <string>
#include <string_view>

#include "editors/ValueChecks.h"

namespace vorn {

// The drop-down list's selection: what the input value X is.
enum class RoughnessInput { manningN = 0, ks = 1 };

double ksFromManning(double radius, double n);
double manningFromKs(double radius, double ks);

// Y for the selection: ks for Manning's n, n for ks.
double convertRoughness(RoughnessInput input, double radius, double x);

// The bed editor accepts R from 0 to 1e9; the ice editor any number.
inline constexpr ValueRange kBedHydraulicRadiusRange{0.0, 1000000000.0};

// The edit boxes of R and X: R is 1023 in both editors, X 1025 in the bed
// editor's dialog (142) and 1005 in the ice editor's (147).
inline constexpr int kHydraulicRadiusControl = 1023;
int inputValueControl(TopoEditor editor);

// What "Calculate" yields: Y, or the refused box and its message (no calculation).
struct RoughnessResult {
    std::optional<double> value;
    std::optional<FieldFailure> failure;
};

// "Calculate": read R (with the editor's check), then X, and compute Y.
RoughnessResult calculateRoughness(TopoEditor editor, RoughnessInput input,
                                   std::string_view radiusText, std::string_view valueText);

// The three labels that follow the selection.
struct RoughnessLabels {
    const char* result;      // "ks =" or "Manning's n ="
    const char* inputUnit;   // " " or "m"
    const char* resultUnit;  // "m" or " "
};
RoughnessLabels roughnessLabels(RoughnessInput input);

}  // namespace vorn
