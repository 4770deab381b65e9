#pragma once
// The editors' modal value dialogs: one number each (roughness height, ice
// thickness, specific gravity of ice), and the extent-and-spacing dialog of the
// grid and section exports. OK takes the value(s) only when every field passes;
// Cancel changes nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editors/ValueChecks.h"

namespace vorn {

enum class ValueDialog {
    bedRoughness,   // "Set Roughness Height", 1e-6 to 1e6
    iceRoughness,   // "Set Ice Roughness Height", any double
    iceThickness,   // "Set Ice Thickness", any double
    iceProperties,  // "Set Global Ice Properties", specific gravity 0 to 1
};

struct ValueDialogInfo {
    int dialog;  // dialog resource number
    const char* caption;
    int control;  // the edit box
    const char* label;
    std::optional<ValueRange> range;  // none: any number is taken
};

ValueDialogInfo valueDialogInfo(ValueDialog which);

// The edit box's text when the dialog opens on `current` (%.15g).
std::string valueDialogText(double current);

// OK: the value to take, or the refusal (the edit box's control and message).
DialogReading<double> readValueDialog(ValueDialog which, std::string_view entered, double held);

// "Define Extend and Spacing" (dialog 141): two corners, or the start and end
// of a section, and the point spacing; doubles without a range.
struct GridFieldValues {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double spacing = 10.0;
    bool operator==(const GridFieldValues&) const = default;
};

// Controls in reading order: x1 1017, y1 1007, x2 1005, y2 1006, spacing 1008.
inline constexpr std::array<int, 5> kGridFieldControls{1017, 1007, 1005, 1006, 1008};

// The five boxes' texts, in the order of kGridFieldControls.
using GridFieldTexts = std::array<std::string, 5>;

GridFieldTexts gridFieldTexts(const GridFieldValues& values);
DialogReading<GridFieldValues> readGridFields(const GridFieldTexts& entered,
                                              const GridFieldValues& held);

}  // namespace vorn
