/*
 * Checks how Windows-style "description|pattern|…" filter strings become Qt name filters. Each
 * pattern is listed as given and followed by its lower- and upper-case forms where these differ,
 * and "*.*" is left alone. The bracketed list in the description is replaced by the patterns, or
 * added if the description has none. A description without a pattern gives no filter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/FileDialogFilter.h"

namespace vorn {
namespace {

using Filters = std::vector<std::string>;

TEST(FileDialogFilter, TranslatesDescriptionPatternPairs) {
    struct Case {
        std::string filter;
        Filters nameFilters;
    };
    // "Images" shows that spaces after ';' are dropped and that a mixed-case "*.Png" keeps its own
    // spelling and gains both ".png" and ".PNG".
    const std::vector<Case> cases = {
        {"Vorn_Bed Files (*.bed)|*.bed|All Files (*.*)|*.*||",
         {"Vorn_Bed Files (*.bed *.BED)", "All Files (*.*)"}},
        {"Mesh Files (*.msh)|*.msh", {"Mesh Files (*.msh *.MSH)"}},
        {"Bed Topograghy Files (*.bed;*.txt)|*.bed;*.txt|Channel Index Files (*.chi;*.txt)|"
         "*.chi;*.txt|All Files|*.*||",
         {"Bed Topograghy Files (*.bed *.BED *.txt *.TXT)",
          "Channel Index Files (*.chi *.CHI *.txt *.TXT)", "All Files (*.*)"}},
        // The pattern decides what matches, whatever the description says.
        {"Comma delimted files (*.csv)|*.CSV|All Files|*.*||",
         {"Comma delimted files (*.CSV *.csv)", "All Files (*.*)"}},
        {"Geo Tiff files (*.Tif)|*.TIF", {"Geo Tiff files (*.TIF *.tif)"}},
        {"Images|*.tif; *.Png", {"Images (*.tif *.TIF *.Png *.png *.PNG)"}},
        {"|*.dat||", {"(*.dat *.DAT)"}},
        {"No pattern||", {}},
        {"Dangling description", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qtNameFilters(c.filter), c.nameFilters) << c.filter;
    }
}

TEST(FileDialogFilter, DefaultExtensionLosesItsDot) {
    // One leading dot is stripped, case is kept, and an empty extension stays empty.
    EXPECT_EQ(suffixWithoutDot(".msh"), "msh");
    EXPECT_EQ(suffixWithoutDot("csv"), "csv");
    EXPECT_EQ(suffixWithoutDot(".BED"), "BED");
    EXPECT_EQ(suffixWithoutDot(""), "");
}

}  // namespace
}  // namespace vorn
