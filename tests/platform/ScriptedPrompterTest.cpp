/*
 * These tests check that ScriptedPrompter hands out queued answers in the order the questions are
 * asked. It records every prompt it shows, with its kind, caption, detail and buttons. A plain
 * tell takes no answer from the queue. A question whose answer is missing, or is of the wrong
 * kind, is counted as unanswered and behaves as cancelled.
 */
#include <gtest/gtest.h>

#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

TEST(ScriptedPrompter, AnswersInOrderAndRecordsWhatWasShown) {
    ScriptedPrompter user;
    // The queued cancel() is used up by openFile, which returns nullopt for it.
    user.answer(Answer::no).answer("2.5").cancel().answer("out.msh");

    user.tell("Bed topography must be defined first!");  // OK boxes take no answer
    EXPECT_EQ(user.askYesNoCancel("Save Mesh?"), Answer::no);
    EXPECT_EQ(user.inputLine("Contour Interval", "Enter the interval", "0.5"), "2.5");
    EXPECT_EQ(user.openFile({"Mesh Files (*.msh)|*.msh", "", "", ""}), std::nullopt);
    EXPECT_EQ(user.saveFile({"Mesh Files (*.msh)|*.msh||", ".msh", "", ""}), "out.msh");

    // Both counts are zero, so each queued answer was used by a question of the matching kind.
    EXPECT_EQ(user.unanswered(), 0);
    EXPECT_EQ(user.pending(), 0u);
    ASSERT_EQ(user.shown().size(), 5u);
    EXPECT_EQ(user.messages(),
              (std::vector<std::string>{"Bed topography must be defined first!", "Save Mesh?"}));
    EXPECT_EQ(user.shown()[1].buttons, Buttons::yesNoCancel);
    EXPECT_EQ(user.shown()[2].caption, "Contour Interval");
    // For an input line, detail records the default value; for a file dialog it records the
    // filter.
    EXPECT_EQ(user.shown()[2].detail, "0.5");
    EXPECT_EQ(user.shown()[4].kind, ScriptedPrompter::Kind::saveFile);
    EXPECT_EQ(user.shown()[4].detail, "Mesh Files (*.msh)|*.msh||");
}

TEST(ScriptedPrompter, MissingOrMismatchedAnswersCancelAndAreCounted) {
    ScriptedPrompter user;
    user.answer("not an answer to a question");
    // The queued string does not fit a yes/no question, so the question cancels, and the string
    // stays queued for the following inputLine.
    EXPECT_FALSE(user.askYesNo("Do you want to clear the generated mesh?"));  // cancelled
    EXPECT_EQ(user.inputLine("t", "p", "d"), "not an answer to a question");
    EXPECT_EQ(user.openFile({}), std::nullopt);  // queue empty
    // The two unanswered questions are the mismatched askYesNo and the openFile asked with an
    // empty queue.
    EXPECT_EQ(user.unanswered(), 2);
}

}  // namespace
}  // namespace vorn
