/*
 * Converts between Manning's n and the roughness height ks for a hydraulic radius. The two
 * formulas are inverses of each other. calculateRoughness reads R and then X from the dialog's
 * texts and reports the first box refused, with its editor-dependent control. If both boxes are
 * read, it converts in the selected direction.
 */
#include "editors/RoughnessConverter.h"

#include <cmath>

namespace vorn {
namespace {

// The R^(1/6) exponent of Manning's Chezy coefficient.
constexpr double kSixthRoot = 1.0 / 6.0;
constexpr double kGravity = 9.806;

}  // namespace

double ksFromManning(double radius, double n) {
    // Feeding this result into manningFromKs with the same radius gives n back.
    return 12.0 * radius / std::exp(std::pow(radius, kSixthRoot) / (2.5 * std::sqrt(kGravity) * n));
}

double manningFromKs(double radius, double ks) {
    return std::pow(radius, kSixthRoot) /
           (2.5 * std::sqrt(kGravity) * std::log(12.0 * radius / ks));
}

double convertRoughness(RoughnessInput input, double radius, double x) {
    return input == RoughnessInput::manningN ? ksFromManning(radius, x) : manningFromKs(radius, x);
}

int inputValueControl(TopoEditor editor) { return editor == TopoEditor::bed ? 1025 : 1005; }

RoughnessResult calculateRoughness(TopoEditor editor, RoughnessInput input,
                                   std::string_view radiusText, std::string_view valueText) {
    // Only the bed editor limits R, to 0..1e9; the ice editor takes any number readDouble accepts.
    Checked<double> radius = editor == TopoEditor::bed
                                 ? readDouble(radiusText, kBedHydraulicRadiusRange)
                                 : readDouble(radiusText);
    // R is checked before X, so when both boxes are bad only R's control is named.
    if (!radius.ok())
        return {std::nullopt, FieldFailure{kHydraulicRadiusControl, std::move(radius.message)}};
    Checked<double> x = readDouble(valueText);
    if (!x.ok())
        return {std::nullopt, FieldFailure{inputValueControl(editor), std::move(x.message)}};
    return {convertRoughness(input, *radius.value, *x.value), std::nullopt};
}

RoughnessLabels roughnessLabels(RoughnessInput input) {
    // Each selection names the result and moves the metre unit to the ks side.
    if (input == RoughnessInput::manningN) return {"ks =", " ", "m"};
    return {"Manning's n =", "m", " "};
}

}  // namespace vorn
