/*
 * Checks the conversion between Manning's n and the roughness height ks for a hydraulic radius R,
 * in both directions, and the dialog helpers built on it. The two free functions are tested as
 * plain arithmetic, with zero, negative and degenerate input passed through without a guard.
 * calculateRoughness parses the radius text, then the value text, and returns either a value or
 * the first failing field with its message. roughnessLabels gives the result and unit captions
 * that follow the chosen input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editors/RoughnessConverter.h"

namespace vorn {
namespace {

TEST(RoughnessConverter, ManningToKsAndBack) {
    const double ks = ksFromManning(1.0, 0.03);
    EXPECT_EQ(formatDouble(ks), "0.169828322662982");
    EXPECT_EQ(formatDouble(manningFromKs(1.0, ks)), "0.03");
    EXPECT_NEAR(manningFromKs(1.0, ks), 0.03, 1e-15);

    const double n = manningFromKs(1.0, 0.1);
    EXPECT_DOUBLE_EQ(n, 1.0 / (2.5 * std::sqrt(9.806) * std::log(120.0)));
    EXPECT_NEAR(n, 0.02668, 5e-6);

    // R^(1/6) matters once R is not 1: both directions stay inverse.
    for (double radius : {0.35, 2.5, 40.0}) {
        const double k = ksFromManning(radius, 0.035);
        EXPECT_NEAR(manningFromKs(radius, k), 0.035, 1e-14) << radius;
        EXPECT_EQ(convertRoughness(RoughnessInput::manningN, radius, 0.035), k);
        EXPECT_EQ(convertRoughness(RoughnessInput::ks, radius, k), manningFromKs(radius, k));
    }
    EXPECT_EQ(formatDouble(ksFromManning(2.5, 0.035)), "0.427172037816986");
}

TEST(RoughnessConverter, UnguardedArithmeticIsTheResult) {
    EXPECT_EQ(ksFromManning(1.0, 0.0), 0.0);
    EXPECT_EQ(manningFromKs(1.0, 0.0), 0.0);
    EXPECT_EQ(manningFromKs(2.0, 24.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ksFromManning(0.0, 0.03), 0.0);
    EXPECT_EQ(manningFromKs(0.0, 0.1), 0.0);
    EXPECT_TRUE(std::isnan(manningFromKs(1.0, -0.1)));
    EXPECT_TRUE(std::isnan(ksFromManning(-1.0, 0.03)));
}

TEST(RoughnessConverter, CalculateChecksRadiusThenValue) {
    const RoughnessResult ok =
        calculateRoughness(TopoEditor::bed, RoughnessInput::manningN, "1", "0.03");
    ASSERT_TRUE(ok.value.has_value());
    EXPECT_EQ(formatDouble(*ok.value), "0.169828322662982");
    EXPECT_FALSE(ok.failure.has_value());

    RoughnessResult r = calculateRoughness(TopoEditor::bed, RoughnessInput::ks, "2e9", "0.1");
    EXPECT_FALSE(r.value.has_value());
    EXPECT_EQ(*r.failure, (FieldFailure{1023, "Please enter a number between 0 and 1000000000."}));
    EXPECT_FALSE(calculateRoughness(TopoEditor::bed, RoughnessInput::ks, "-1", "0.1").value);
    EXPECT_TRUE(calculateRoughness(TopoEditor::bed, RoughnessInput::ks, "1e9", "0.1").value);

    r = calculateRoughness(TopoEditor::ice, RoughnessInput::ks, "2e9", "0.1");
    ASSERT_TRUE(r.value.has_value());
    EXPECT_EQ(*r.value, manningFromKs(2e9, 0.1));

    r = calculateRoughness(TopoEditor::bed, RoughnessInput::manningN, "1", "n");
    EXPECT_EQ(*r.failure, (FieldFailure{1025, "Please enter a number."}));
    r = calculateRoughness(TopoEditor::ice, RoughnessInput::manningN, "R", "n");
    EXPECT_EQ(*r.failure, (FieldFailure{1023, "Please enter a number."}));
    r = calculateRoughness(TopoEditor::ice, RoughnessInput::manningN, "1", "n");
    EXPECT_EQ(r.failure->control, 1005);
}

TEST(RoughnessConverter, LabelsFollowTheSelection) {
    const RoughnessLabels n = roughnessLabels(RoughnessInput::manningN);
    EXPECT_STREQ(n.result, "ks =");
    EXPECT_STREQ(n.inputUnit, " ");
    EXPECT_STREQ(n.resultUnit, "m");
    const RoughnessLabels ks = roughnessLabels(RoughnessInput::ks);
    EXPECT_STREQ(ks.result, "Manning's n =");
    EXPECT_STREQ(ks.inputUnit, "m");
    EXPECT_STREQ(ks.resultUnit, " ");
}

}  // namespace
}  // namespace vorn
