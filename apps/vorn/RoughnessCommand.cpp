/*
 * Converts between Manning's n and ks with the bed editor's roughness calculation. It prints the
 * result, or names the option whose value failed.
 */
#include "RoughnessCommand.h"

#include <cstdio>

#include "editors/RoughnessConverter.h"
#include "editors/ValueChecks.h"

namespace vorn::cli {

int runRoughness(const RoughnessOptions& options) {
    const bool fromManning = options.manning.has_value();
    const RoughnessInput input = fromManning ? RoughnessInput::manningN : RoughnessInput::ks;
    // When --manning is absent the ks text is used. If neither option is given, an empty text is
    // passed on as it stands.
    const std::string& value = fromManning ? *options.manning : options.ks.value_or("");
    const RoughnessResult result =
        calculateRoughness(TopoEditor::bed, input, options.radius, value);
    if (result.failure) {
        // A failure is charged to --radius only when it names the hydraulic radius control.
        // Otherwise it is charged to whichever of --manning or --ks was given.
        const char* field = result.failure->control == kHydraulicRadiusControl ? "--radius"
                            : fromManning                                      ? "--manning"
                                                                               : "--ks";
        std::fprintf(stderr, "vorn roughness: %s: %s\n", field, result.failure->message.c_str());
        return 2;
    }
    std::printf("%s\n", formatDouble(*result.value).c_str());
    return 0;
}

}  // namespace vorn::cli
