/*
 * Maps each modal value dialog to its resource number, caption, edit box, label and optional
 * range, and reads its one edit box through readDouble, keeping the held value when the text is
 * refused. The grid dialog reads its five boxes in kGridFieldControls order and stops at the first
 * refusal.
 */
#include "editors/ValueDialogs.h"

namespace vorn {

ValueDialogInfo valueDialogInfo(ValueDialog which) {
    switch (which) {
        case ValueDialog::bedRoughness:
            return {133, "Set Roughness Height", 1007,
                    "New Roughness Height:", ValueRange{0.000001, 1000000.0}};
        case ValueDialog::iceRoughness:
            return {133, "Set Ice Roughness Height", 1018,
                    "New Ice Roughness Height:", std::nullopt};
        case ValueDialog::iceThickness:
            return {144, "Set Ice Thickness", 1006, "New Ice Thickness:", std::nullopt};
        case ValueDialog::iceProperties:
            return {145, "Set Global Ice Properties", 1019,
                    "Specific Gravity of Ice:", ValueRange{0.0, 1.0}};
    }
    // Reached only for a value outside the four enumerators; the zero numbers and empty texts name
    // no dialog.
    return {0, "", 0, "", std::nullopt};
}

std::string valueDialogText(double current) { return formatDouble(current); }

DialogReading<double> readValueDialog(ValueDialog which, std::string_view entered, double held) {
    const ValueDialogInfo info = valueDialogInfo(which);
    // Without a range any number is taken, so only text that is not a number is refused, e.g.
    // "abc" for the ice thickness.
    Checked<double> read = info.range ? readDouble(entered, *info.range) : readDouble(entered);
    if (!read.ok()) return {held, FieldFailure{info.control, std::move(read.message)}};
    return {*read.value, std::nullopt};
}

GridFieldTexts gridFieldTexts(const GridFieldValues& v) {
    return {formatDouble(v.x1), formatDouble(v.y1), formatDouble(v.x2), formatDouble(v.y2),
            formatDouble(v.spacing)};
}

DialogReading<GridFieldValues> readGridFields(const GridFieldTexts& entered,
                                              const GridFieldValues& held) {
    // Starting from the held values is what lets fields after a refusal keep them: a bad y1 leaves
    // x1 read and y1, x2, y2 and spacing as they were held.
    DialogReading<GridFieldValues> reading{held, std::nullopt};
    double* targets[5] = {&reading.values.x1, &reading.values.y1, &reading.values.x2,
                          &reading.values.y2, &reading.values.spacing};
    for (std::size_t i = 0; i < entered.size(); ++i) {
        Checked<double> read = readDouble(entered[i]);
        if (!read.ok()) {
            reading.failure = FieldFailure{kGridFieldControls[i], std::move(read.message)};
            break;
        }
        *targets[i] = *read.value;
    }
    return reading;
}

}  // namespace vorn
