/*
 * Converts the stored values of the two display dialogs into the texts their boxes show, and
 * converts the texts back. The entry functions format reals with formatDouble and opacity as a
 * plain decimal integer. The read functions start from the held values and copy the radio or check
 * selections as they are. They then parse the text boxes in a fixed order and stop at the first
 * refusal, reporting the control to focus and its message.
 */
#include "editors/DisplayDialogFields.h"

namespace vorn {

ContourDialogEntry contourDialogEntry(const ContourDialogValues& v) {
    return {v.contourParameter,
            formatDouble(v.contourInterval),
            v.colourParameter,
            v.userRange,
            formatDouble(v.minimum),
            formatDouble(v.maximum),
            std::to_string(v.opacityPercent)};
}

DialogReading<ContourDialogValues> readContourDialog(const ContourDialogEntry& entered,
                                                     const ContourDialogValues& held) {
    // On a refusal, the returned values already carry the selections and any boxes read earlier,
    // while the failing box and those after it keep their held values.
    DialogReading<ContourDialogValues> reading{held, std::nullopt};
    ContourDialogValues& v = reading.values;
    v.contourParameter = entered.contourParameter;
    v.colourParameter = entered.colourParameter;
    v.userRange = entered.userRange;

    // Minimum and maximum have no range, so any readable number is taken for them. Only the
    // interval is bounded.
    struct Box {
        const std::string& text;
        double* target;
        std::optional<ValueRange> range;
        int control;
    };
    const Box boxes[] = {
        {entered.contourInterval, &v.contourInterval, kContourIntervalRange,
         kContourIntervalControl},
        {entered.minimum, &v.minimum, std::nullopt, kMinimumControl},
        {entered.maximum, &v.maximum, std::nullopt, kMaximumControl},
    };
    // The interval is read first, so with both the interval and the maximum unreadable, the
    // failure names kContourIntervalControl.
    for (const Box& box : boxes) {
        Checked<double> read = box.range ? readDouble(box.text, *box.range) : readDouble(box.text);
        if (!read.ok()) {
            reading.failure = FieldFailure{box.control, std::move(read.message)};
            return reading;
        }
        *box.target = *read.value;
    }
    // Opacity is read last, as a whole number from 0 to 100. For example, "60" is taken, while
    // "60.5" and "101" are refused.
    Checked<int> opacity = readInteger(entered.opacityPercent, 0, 100);
    if (!opacity.ok()) {
        reading.failure = FieldFailure{kOpacityControl, std::move(opacity.message)};
        return reading;
    }
    v.opacityPercent = *opacity.value;
    return reading;
}

AnnotationDialogEntry annotationDialogEntry(const AnnotationDialogValues& v) {
    return {v.axes,  v.colourLegend, v.distanceScale, formatDouble(v.scaleLength),
            v.title, v.titleText};
}

DialogReading<AnnotationDialogValues> readAnnotationDialog(const AnnotationDialogEntry& entered,
                                                           const AnnotationDialogValues& held) {
    DialogReading<AnnotationDialogValues> reading{held, std::nullopt};
    AnnotationDialogValues& v = reading.values;
    v.axes = entered.axes;
    v.colourLegend = entered.colourLegend;
    v.distanceScale = entered.distanceScale;
    v.title = entered.title;

    // The scale length is checked before the title, so a bad length is reported even when the
    // title is also too long.
    Checked<double> length = readDouble(entered.scaleLength, kScaleLengthRange);
    if (!length.ok()) {
        reading.failure = FieldFailure{kScaleLengthControl, std::move(length.message)};
        return reading;
    }
    v.scaleLength = *length.value;
    // The title is limited to kTitleMaxCharacters, which is 127.
    Checked<std::string> title = readText(entered.titleText, kTitleMaxCharacters);
    if (!title.ok()) {
        reading.failure = FieldFailure{kTitleControl, std::move(title.message)};
        return reading;
    }
    v.titleText = std::move(*title.value);
    return reading;
}

}  // namespace vorn
