// A form's numbers judged against their ranges, and a form asked through
// scripted answers one field after the other.
#include <gtest/gtest.h>

#include <limits>

#include "platform/PromptForm.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

FormNumber openRange() { return formNumber("Index", "0.3", 0, 0.866, true); }

TEST(PromptFormTest, NumbersAreJudgedAgainstOpenAndClosedEnds) {
    const FormNumber open = openRange();
    EXPECT_EQ(formNumberRefusal(open, "0.5"), std::nullopt);
    EXPECT_EQ(formNumberRefusal(open, " 0.5 "), std::nullopt);
    EXPECT_EQ(formNumberRefusal(open, "0"),
              "Index:\nenter a number greater than 0 and less than 0.866.");
    EXPECT_NE(formNumberRefusal(open, "0.866"), std::nullopt);
    EXPECT_NE(formNumberRefusal(open, "abc"), std::nullopt);
    EXPECT_NE(formNumberRefusal(open, "0.5x"), std::nullopt);
    EXPECT_NE(formNumberRefusal(open, ""), std::nullopt);
    EXPECT_NE(formNumberRefusal(open, "nan"), std::nullopt);

    const FormNumber atLeastZero =
        formNumber("Area", "0", 0, std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(formNumberRefusal(atLeastZero, "0"), std::nullopt);
    EXPECT_EQ(formNumberRefusal(atLeastZero, "1e9"), std::nullopt);
    EXPECT_EQ(formNumberRefusal(atLeastZero, "-1"), "Area:\nenter a number at least 0.");
}

// The box starts checked, so the cancel test can tell whether askForm wrote the box back.
PromptForm twoFieldsAndABox() {
    return {
        "Form",
        {openRange(), formNumber("Area", "0", 0, std::numeric_limits<double>::infinity(), false)},
        {{"Split", true}}};
}

TEST(PromptFormTest, ScriptedAnswersFillTheFormAndARefusedNumberIsAskedAgain) {
    ScriptedPrompter user;
    // "2" lies outside Index's range, so it is refused with a message and Index is asked again;
    // "0.25" then fills Index, "40" fills Area and Answer::no clears the box.
    user.answer(std::string("2")).answer(std::string("0.25")).answer(std::string("40"));
    user.answer(Answer::no);
    PromptForm form = twoFieldsAndABox();
    ASSERT_TRUE(user.askForm(form));
    EXPECT_DOUBLE_EQ(form.numbers[0].value, 0.25);
    EXPECT_DOUBLE_EQ(form.numbers[1].value, 40);
    EXPECT_FALSE(form.checks[0].checked);
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_EQ(user.messages()[0], "Index:\nenter a number greater than 0 and less than 0.866.");
    // The third entry shown is the repeated Index prompt, and its detail holds the refused text
    // instead of the default "0.3".
    EXPECT_EQ(user.shown()[2].detail, "2");  // asked again with the text as typed
    EXPECT_EQ(user.pending(), 0u);
}

// Cancel comes after both numbers were accepted, yet the values stay 0 and the box stays checked,
// so askForm changes the form only once every field has been answered.
TEST(PromptFormTest, CancelLeavesTheFormAsItWas) {
    ScriptedPrompter user;
    user.answer(std::string("0.5")).answer(std::string("10")).answer(Answer::cancel);
    PromptForm form = twoFieldsAndABox();
    EXPECT_FALSE(user.askForm(form));
    EXPECT_DOUBLE_EQ(form.numbers[0].value, 0);
    EXPECT_DOUBLE_EQ(form.numbers[1].value, 0);
    EXPECT_TRUE(form.checks[0].checked);
}

}  // namespace
}  // namespace vorn
