/*
 * Builds a colour range whose step splits minimum to maximum into kColourBins bins, from user
 * bounds or from a parameter's extremes over the Tin's node list, never letting the step fall
 * below kMinimumStep.
 */
#include "render/ColourRange.h"

#include <cmath>

#include "model/Node.h"
#include "model/Tin.h"
#include "render/Palette.h"

namespace vorn {

namespace {
ColourRange withStep(double minimum, double maximum, bool automatic) {
    ColourRange r;
    r.minimum = minimum;
    r.maximum = maximum;
    r.automatic = automatic;
    // Equal bounds give a step of 0 and a maximum below the minimum gives a negative one; both
    // become kMinimumStep while the bounds stay as given.
    r.step = (maximum - minimum) / kColourBins;
    // Also catches a NaN step: the comparison is written to be true for it.
    if (!(r.step >= ColourRange::kMinimumStep)) r.step = ColourRange::kMinimumStep;
    return r;
}
}  // namespace

ColourRange ColourRange::user(double minimum, double maximum) {
    return withStep(minimum, maximum, false);
}

ColourRange ColourRange::automaticOver(const Tin& tin, std::int32_t parameterIndex,
                                       bool positiveMinimum) {
    const Item* item = tin.nodes.head();
    // An empty node list gives 0 to 0 with the minimum step.
    if (!item) return withStep(0, 0, true);
    const double first = static_cast<const Node*>(item)->parameter(parameterIndex);
    double minimum = first;
    double maximum = first;
    if (positiveMinimum && first == 0) minimum = 100;
    for (item = item->next; item; item = item->next) {
        const double v = static_cast<const Node*>(item)->parameter(parameterIndex);
        if (v > maximum) maximum = v;
        // With positiveMinimum, the values 0, 5, 200 give minimum 5 and maximum 200.
        if (positiveMinimum ? (v > 0 && v < minimum) : v < minimum) minimum = v;
    }
    return withStep(minimum, maximum, true);
}

}  // namespace vorn
