/*
 * Checks the table of single-value dialogs and the five-field grid dialog. Each dialog has its own
 * caption, label, control and dialog id, and its own range or none. A refused text leaves the
 * values held before the call and reports the control and the message together. An accepted text
 * replaces the held values.
 */
#include <gtest/gtest.h>

#include "editors/ValueDialogs.h"

namespace vorn {
namespace {

TEST(ValueDialogs, EachDialogsRange) {
    struct Case {
        ValueDialog dialog;
        const char* text;
        const char* message;  // empty: accepted
    };
    const char* roughRange = "Please enter a number between 1e-06 and 1000000.";
    // Bed roughness allows only 1e-06 to 1000000, ice properties allow 0 to 1, and the other two
    // dialogs take any number, including negative ones.
    const Case cases[] = {
        {ValueDialog::bedRoughness, "0", roughRange},
        {ValueDialog::bedRoughness, "0.0000009", roughRange},
        {ValueDialog::bedRoughness, "0.000001", ""},
        {ValueDialog::bedRoughness, "1000000", ""},
        {ValueDialog::bedRoughness, "1000000.5", roughRange},
        {ValueDialog::iceRoughness, "-0.3", ""},
        {ValueDialog::iceRoughness, "5e8", ""},
        {ValueDialog::iceThickness, "-2.5", ""},
        {ValueDialog::iceThickness, "thick", "Please enter a number."},
        {ValueDialog::iceProperties, "1.2", "Please enter a number between 0 and 1."},
        {ValueDialog::iceProperties, "-0.1", "Please enter a number between 0 and 1."},
        {ValueDialog::iceProperties, "0.92", ""},
        {ValueDialog::iceProperties, "1", ""},
    };
    for (const Case& c : cases) {
        // 7.0 is the value held before the read, so each refused case must give it back unchanged.
        const DialogReading<double> r = readValueDialog(c.dialog, c.text, 7.0);
        const ValueDialogInfo info = valueDialogInfo(c.dialog);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(r.accepted()) << info.caption << ' ' << c.text;
            // For accepted cases, std::stod of the same text gives the expected value.
            EXPECT_EQ(r.values, std::stod(c.text));
        } else {
            ASSERT_FALSE(r.accepted()) << info.caption << ' ' << c.text;
            EXPECT_EQ(*r.failure, (FieldFailure{info.control, c.message}));
            EXPECT_EQ(r.values, 7.0);
        }
    }
}

TEST(ValueDialogs, CaptionsAndControls) {
    EXPECT_STREQ(valueDialogInfo(ValueDialog::bedRoughness).caption, "Set Roughness Height");
    EXPECT_EQ(valueDialogInfo(ValueDialog::iceRoughness).control, 1018);
    EXPECT_STREQ(valueDialogInfo(ValueDialog::iceThickness).label, "New Ice Thickness:");
    EXPECT_EQ(valueDialogInfo(ValueDialog::iceProperties).dialog, 145);
    // The text put into the dialog drops trailing zeros, so 0.92 shows as "0.92".
    EXPECT_EQ(valueDialogText(0.92), "0.92");
}

TEST(ValueDialogs, GridFieldsHaveNoRangeButMustBeNumbers) {
    const GridFieldValues held{0.0, 0.0, 100.0, 50.0, 10.0};
    DialogReading<GridFieldValues> r =
        readGridFields({"-1.01", "-0.5", "101.01", "50.5", "-2"}, held);
    EXPECT_TRUE(r.accepted());
    EXPECT_EQ(r.values, (GridFieldValues{-1.01, -0.5, 101.01, 50.5, -2.0}));

    // The third text fails, so control 1005 is reported. All five values, including the two that
    // did parse, stay as they were held.
    r = readGridFields({"-1.01", "-0.5", "far", "50.5", "2"}, held);
    EXPECT_EQ(*r.failure, (FieldFailure{1005, "Please enter a number."}));
    EXPECT_EQ(r.values, (GridFieldValues{-1.01, -0.5, 100.0, 50.0, 10.0}));
    // 10.0 is shown as "10", with no decimal point.
    EXPECT_EQ(gridFieldTexts(held)[4], "10");
}

}  // namespace
}  // namespace vorn
