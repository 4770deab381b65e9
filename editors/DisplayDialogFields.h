#pragma once
// The fields of the editors' two display dialogs: contours and colours
// (dialog 130) and annotation (dialog 131), with the opacity's per-cent
// conversions.
#include <cstddef>
#include <string>

#include "editors/ValueChecks.h"

namespace vorn {

// Opacity is stored as 0..255 and edited in per cent, both ways with integer
// division, so a round trip can lose a step: 59 % stores 150, shown as 58 %.
inline constexpr int opacityPercent(int stored) { return stored * 100 / 255; }
inline constexpr int storedOpacity(int percent) { return percent * 255 / 100; }

// Contour and colour dialog. The radio groups hold 0 (nothing), 1 (bed
// elevation or ice thickness), 2 (roughness height); `userRange` 0 is the
// automatic colour range, 1 the user's minimum and maximum.
struct ContourDialogValues {
    int contourParameter = 0;
    double contourInterval = 0.5;
    int colourParameter = 0;
    int userRange = 0;
    double minimum = 0.0;
    double maximum = 2.0;
    int opacityPercent = 60;
    bool operator==(const ContourDialogValues&) const = default;
};

// What the dialog shows: the radio selections and the texts of the four boxes.
struct ContourDialogEntry {
    int contourParameter = 0;
    std::string contourInterval;
    int colourParameter = 0;
    int userRange = 0;
    std::string minimum;
    std::string maximum;
    std::string opacityPercent;
};

inline constexpr ValueRange kContourIntervalRange{0.0, 99999.9};
inline constexpr int kContourIntervalControl = 1004;
inline constexpr int kMinimumControl = 1016;
inline constexpr int kMaximumControl = 1017;
inline constexpr int kOpacityControl = 1035;

ContourDialogEntry contourDialogEntry(const ContourDialogValues& values);

// Reads interval (0 to 99999.9), minimum, maximum, opacity (integer 0 to 100),
// in this order; radio selections are taken as they are.
DialogReading<ContourDialogValues> readContourDialog(const ContourDialogEntry& entered,
                                                     const ContourDialogValues& held);

// Annotation dialog.
struct AnnotationDialogValues {
    bool axes = false;
    bool colourLegend = false;
    bool distanceScale = false;
    double scaleLength = 10.0;  // metres
    bool title = false;
    std::string titleText = "Untitled";
    bool operator==(const AnnotationDialogValues&) const = default;
};

struct AnnotationDialogEntry {
    bool axes = false;
    bool colourLegend = false;
    bool distanceScale = false;
    std::string scaleLength;
    bool title = false;
    std::string titleText;
};

inline constexpr ValueRange kScaleLengthRange{0.0, 99999999.99};
inline constexpr std::size_t kTitleMaxCharacters = 127;
inline constexpr int kScaleLengthControl = 1010;
inline constexpr int kTitleControl = 1009;

AnnotationDialogEntry annotationDialogEntry(const AnnotationDialogValues& values);

// Reads the scale length (0 to 99999999.99), then the title (at most 127
// characters); check boxes are taken as they are.
DialogReading<AnnotationDialogValues> readAnnotationDialog(const AnnotationDialogEntry& entered,
                                                           const AnnotationDialogValues& held);

}  // namespace vorn
