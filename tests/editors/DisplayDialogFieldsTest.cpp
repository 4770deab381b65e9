/*
 * Checks how an opacity percentage converts to and from its stored 0 to 255 value, and how the
 * contour and annotation dialogs turn field texts into values. Each read is given the currently
 * held values. It takes fields in its own order until the first refusal. It returns the resulting
 * values together with the refused control number and its message.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/DisplayDialogFields.h"

namespace vorn {
namespace {

TEST(OpacityPercent, BothDirectionsRoundDown) {
    struct Case {
        int percent, stored, shownAgain;
    };
    // The cases match truncating percent * 255 / 100 and stored * 100 / 255. For example, 59
    // percent stores 150.45 as 150, which shows again as 58.8, so 58. Likewise 1 percent stores 2,
    // which shows as 0.
    const Case cases[] = {{100, 255, 100}, {60, 153, 60}, {59, 150, 58}, {1, 2, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(storedOpacity(c.percent), c.stored) << c.percent;
        EXPECT_EQ(opacityPercent(c.stored), c.shownAgain) << c.percent;
    }
}

TEST(ContourDialog, OpacityRoundTripThroughTheDialog) {
    const ContourDialogValues opened{};  // a new view: opacity 153 shown as 60
    EXPECT_EQ(opened.opacityPercent, opacityPercent(153));
    ContourDialogEntry entry = contourDialogEntry(opened);
    EXPECT_EQ(entry.opacityPercent, "60");
    EXPECT_EQ(entry.contourInterval, "0.5");
    EXPECT_EQ(entry.maximum, "2");

    // 59 percent does not survive the round trip: on reopening the dialog shows 58, not the 59
    // that was typed.
    entry.opacityPercent = "59";
    const DialogReading<ContourDialogValues> r = readContourDialog(entry, opened);
    ASSERT_TRUE(r.accepted());
    const int stored = storedOpacity(r.values.opacityPercent);
    EXPECT_EQ(stored, 150);
    ContourDialogValues reopened = r.values;
    reopened.opacityPercent = opacityPercent(stored);
    EXPECT_EQ(contourDialogEntry(reopened).opacityPercent, "58");
}

TEST(ContourDialog, FieldsAndTheirRefusals) {
    const ContourDialogValues held{};
    ContourDialogEntry entry{1, "0", 2, 1, "-5", "12.5", "100"};
    DialogReading<ContourDialogValues> r = readContourDialog(entry, held);
    ASSERT_TRUE(r.accepted());  // an interval of 0 selects the single-level mode
    EXPECT_EQ(r.values, (ContourDialogValues{1, 0.0, 2, 1, -5.0, 12.5, 100}));
    EXPECT_EQ(storedOpacity(r.values.opacityPercent), 255);

    struct Case {
        ContourDialogEntry entry;
        FieldFailure failure;
    };
    // Control 1004 refuses an interval outside 0 to 99999.9, whether just above at 99999.91 or
    // below at -0.5. 1016 and 1017 refuse non-numbers in the bounds. 1035 gives different messages
    // for an opacity out of range (101) and one that is not whole (50.5).
    const Case cases[] = {
        {{1, "99999.91", 2, 1, "-5", "12.5", "100"},
         {1004, "Please enter a number between 0 and 99999.9."}},
        {{1, "-0.5", 2, 1, "-5", "12.5", "100"},
         {1004, "Please enter a number between 0 and 99999.9."}},
        {{1, "1", 2, 1, "low", "12.5", "100"}, {1016, "Please enter a number."}},
        {{1, "1", 2, 1, "-5", "", "100"}, {1017, "Please enter a number."}},
        {{1, "1", 2, 1, "-5", "12.5", "101"}, {1035, "Please enter an integer between 0 and 100."}},
        {{1, "1", 2, 1, "-5", "12.5", "50.5"}, {1035, "Please enter an integer."}},
    };
    for (const Case& c : cases) {
        r = readContourDialog(c.entry, held);
        ASSERT_FALSE(r.accepted()) << c.failure.message;
        EXPECT_EQ(*r.failure, c.failure);
    }
    // The opacity is read last: a refused one leaves it held after the others were taken.
    EXPECT_EQ(r.values.maximum, 12.5);
    EXPECT_EQ(r.values.opacityPercent, held.opacityPercent);
}

TEST(AnnotationDialog, TitleOfAtMost127CharactersAndScaleLengthRange) {
    const AnnotationDialogValues held{};
    AnnotationDialogEntry entry = annotationDialogEntry(held);
    EXPECT_EQ(entry.scaleLength, "10");
    EXPECT_EQ(entry.titleText, "Untitled");

    entry = {true, false, true, "99999999.99", true, std::string(127, 't')};
    DialogReading<AnnotationDialogValues> r = readAnnotationDialog(entry, held);
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.values, (AnnotationDialogValues{true, false, true, 99999999.99, true,
                                                std::string(127, 't')}));

    entry.titleText = std::string(128, 't');
    r = readAnnotationDialog(entry, held);
    // The scale length is already taken when the title is refused, so it is read first. The title
    // falls back to the held Untitled.
    EXPECT_EQ(*r.failure, (FieldFailure{1009, "Enter no more than 127 characters."}));
    EXPECT_EQ(r.values.titleText, "Untitled");
    EXPECT_EQ(r.values.scaleLength, 99999999.99);

    entry.scaleLength = "-1";
    r = readAnnotationDialog(entry, held);
    // A negative scale length is refused by control 1010 with the full range in its message.
    EXPECT_EQ(*r.failure, (FieldFailure{1010, "Please enter a number between 0 and 99999999.99."}));
}

}  // namespace
}  // namespace vorn
