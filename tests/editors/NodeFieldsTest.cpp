/*
 * Checks how the node dialog's five fields are read for the bed and ice editors. Each editor has
 * its own reading order and control numbers and its own ranges for the two parameters. A read
 * stops at the first refused field; that field and every later one keep their held values. The
 * file also checks that the texts shown for a set of values read back to equal values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/NodeFields.h"

namespace vorn {
namespace {

// Every held value differs from the matching field of validEntry, so each comparison shows which
// fields were taken and which were kept.
const NodeFieldValues kHeld{"old", 1.0, 2.0, 3.0, 0.05};

NodeFieldTexts validEntry() { return {"bank", "512345.678", "5400123.25", "97.5", "0.2"}; }

TEST(NodeFields, ReadingOrderAndControlsDifferBetweenTheEditors) {
    std::vector<int> bed, ice;
    for (const NodeFieldInfo& f : nodeFieldOrder(TopoEditor::bed)) bed.push_back(f.control);
    for (const NodeFieldInfo& f : nodeFieldOrder(TopoEditor::ice)) ice.push_back(f.control);
    // Going by the failures below, bed reads roughness (1007), then x (1013), y (1005), parameter1
    // (1006) and code (1008). Ice reads x and y before its roughness (1018).
    EXPECT_EQ(bed, (std::vector<int>{1007, 1013, 1005, 1006, 1008}));
    EXPECT_EQ(ice, (std::vector<int>{1013, 1005, 1018, 1006, 1008}));
    EXPECT_STREQ(nodeFieldInfo(TopoEditor::bed, NodeField::parameter1).label, "bed elevation");
    EXPECT_STREQ(nodeFieldInfo(TopoEditor::ice, NodeField::parameter2).label,
                 "ice roughness height");
}

TEST(NodeFields, AllFieldsPassingReplaceEveryHeldValue) {
    for (TopoEditor editor : {TopoEditor::bed, TopoEditor::ice}) {
        const DialogReading<NodeFieldValues> r = readNodeFields(editor, validEntry(), kHeld);
        EXPECT_TRUE(r.accepted());
        EXPECT_EQ(r.values, (NodeFieldValues{"bank", 512345.678, 5400123.25, 97.5, 0.2}));
    }
}

TEST(NodeFields, RangesOfEachEditor) {
    struct Case {
        TopoEditor editor;
        NodeField field;
        const char* text;
        const char* message;  // empty: accepted
    };
    // Bed roughness must lie between 0 and 99999.999 inclusive, while bed elevation may be
    // negative. Both ice parameters must lie between 0 and 100000, and x accepts exponent notation
    // such as -7e5.
    const Case cases[] = {
        {TopoEditor::bed, NodeField::parameter2, "0", ""},
        {TopoEditor::bed, NodeField::parameter2, "99999.999", ""},
        {TopoEditor::bed, NodeField::parameter2, "100000",
         "Please enter a number between 0 and 99999.999."},
        {TopoEditor::bed, NodeField::parameter2, "-0.01",
         "Please enter a number between 0 and 99999.999."},
        {TopoEditor::bed, NodeField::parameter1, "-12345.5", ""},
        {TopoEditor::ice, NodeField::parameter1, "100000", ""},
        {TopoEditor::ice, NodeField::parameter1, "-0.5",
         "Please enter a number between 0 and 100000."},
        {TopoEditor::ice, NodeField::parameter2, "100000.5",
         "Please enter a number between 0 and 100000."},
        {TopoEditor::ice, NodeField::x, "-7e5", ""},
        {TopoEditor::bed, NodeField::y, "north", "Please enter a number."},
    };
    for (const Case& c : cases) {
        const Checked<double> read = readNodeNumber(c.editor, c.field, c.text);
        EXPECT_EQ(read.message, c.message) << c.text;
        EXPECT_EQ(read.ok(), std::string(c.message).empty()) << c.text;
    }
}

// A refusal stops the reading: earlier fields in the editor's order are taken,
// the refused one and the later ones keep what the dialog held.
TEST(NodeFields, ReadingStopsAtTheFirstRefusedFieldInTheEditorsOrder) {
    NodeFieldTexts entry = validEntry();
    // A decimal comma does not parse as a number, so y is refused.
    entry.y = "5400123,25";
    DialogReading<NodeFieldValues> bed = readNodeFields(TopoEditor::bed, entry, kHeld);
    ASSERT_FALSE(bed.accepted());
    EXPECT_EQ(*bed.failure, (FieldFailure{1005, "Please enter a number."}));
    // Bed has already taken roughness 0.2 and x before reaching y; parameter1 and the code stay
    // held.
    EXPECT_EQ(bed.values, (NodeFieldValues{"old", 512345.678, 2.0, 3.0, 0.2}));

    // The ice editor reads its roughness after y, so it keeps the held one.
    DialogReading<NodeFieldValues> ice = readNodeFields(TopoEditor::ice, entry, kHeld);
    EXPECT_EQ(ice.failure->control, 1005);
    EXPECT_EQ(ice.values, (NodeFieldValues{"old", 512345.678, 2.0, 3.0, 0.05}));

    // The bed editor reads its roughness first: a bad one leaves every field held.
    entry = validEntry();
    entry.parameter2 = "-1";
    bed = readNodeFields(TopoEditor::bed, entry, kHeld);
    EXPECT_EQ(bed.failure->control, 1007);
    EXPECT_EQ(bed.values, kHeld);
    ice = readNodeFields(TopoEditor::ice, entry, kHeld);
    EXPECT_EQ(ice.failure->control, 1018);
    // Ice took x and y before its negative roughness was refused; parameter1 and the code stay
    // held.
    EXPECT_EQ(ice.values, (NodeFieldValues{"old", 512345.678, 5400123.25, 3.0, 0.05}));
}

TEST(NodeFields, ACodeOfTwentyOneCharactersIsRefusedAfterEveryNumber) {
    NodeFieldTexts entry = validEntry();
    entry.code = std::string(21, 'c');
    for (TopoEditor editor : {TopoEditor::bed, TopoEditor::ice}) {
        const DialogReading<NodeFieldValues> r = readNodeFields(editor, entry, kHeld);
        // The code comes last in both orders, so every number is taken before the length check
        // refuses it.
        EXPECT_EQ(*r.failure, (FieldFailure{1008, "Enter no more than 20 characters."}));
        EXPECT_EQ(r.values, (NodeFieldValues{"old", 512345.678, 5400123.25, 97.5, 0.2}));
    }
    entry.code = std::string(20, 'c');
    // Exactly 20 characters is the longest code accepted.
    EXPECT_EQ(readNodeFields(TopoEditor::bed, entry, kHeld).values.code, entry.code);
}

TEST(NodeFields, ShownTextsReadBackToTheSameValues) {
    const NodeFieldValues v{"pier 3", 512345.678901234, -5400123.5, 0.000125, 99999.999};
    // The shown texts keep every digit the values need, such as all nine decimals of
    // 512345.678901234, so reading them back gives equal doubles. 99999.999, at the top of the bed
    // roughness range, also passes.
    const NodeFieldTexts shown = nodeFieldTexts(v);
    EXPECT_EQ(shown, (NodeFieldTexts{"pier 3", "512345.678901234", "-5400123.5", "0.000125",
                                     "99999.999"}));
    const DialogReading<NodeFieldValues> r = readNodeFields(TopoEditor::bed, shown, kHeld);
    EXPECT_TRUE(r.accepted());
    EXPECT_EQ(r.values, v);
}

}  // namespace
}  // namespace vorn
