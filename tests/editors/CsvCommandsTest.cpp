// The editors' CSV commands with the user: which dialogs they show, what a
// Cancel or a refusal leaves behind, and that the rows reach the chosen file.
// The sampling itself is checked in CsvExtractsTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "editors/CsvCommands.h"
#include "model/SafeFile.h"
#include "platform/ScriptedPrompter.h"
#include "tests/UniqueTempFolder.h"
#include "tests/editors/CsvTestSupport.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::SquareTin;

// A scripted user that also keeps every file dialog's choice.
class RecordingPrompter : public ScriptedPrompter {
public:
    // Each dialog's choice is kept before the scripted answer is given, so a test can check the
    // filter and default name even when the answer is Cancel.
    std::optional<std::string> openFile(const FileChoice& choice) override {
        choices.push_back(choice);
        return ScriptedPrompter::openFile(choice);
    }
    std::optional<std::string> saveFile(const FileChoice& choice) override {
        choices.push_back(choice);
        return ScriptedPrompter::saveFile(choice);
    }
    // Every file dialog shown so far, open and save alike, in the order asked; tests clear it
    // between cases.
    std::vector<FileChoice> choices;
};

// The extent-and-spacing dialog answered from a script: OK with each attempt
// in turn (nothing: the values shown) until one is taken; then Cancel.
struct ScriptedGridDialog {
    // Tried in order within a single showing; an empty entry means OK with the offered values
    // unchanged. With no entries the dialog cancels at once.
    std::vector<std::optional<GridFieldValues>> attempts;
    std::vector<GridFieldValues> shown;
    std::vector<FieldFailure> refusals;

    // The returned function captures this, so the dialog must outlive every context built from it.
    // Each call records what was offered, then returns the first attempt the check lets through,
    // or nullopt (Cancel) when all are refused.
    AskGridFields ask() {
        return [this](const GridFieldValues& offered,
                      const GridFieldsCheck& check) -> std::optional<GridFieldValues> {
            shown.push_back(offered);
            for (const std::optional<GridFieldValues>& attempt : attempts) {
                const GridFieldValues values = attempt.value_or(offered);
                const std::optional<FieldFailure> refusal = check(values);
                if (!refusal) return values;
                // Refusals pile up across calls until a test clears them.
                refusals.push_back(*refusal);
            }
            return std::nullopt;
        };
    }
};

// Only text ended by "\r\n" makes a row: "a\r\nb" gives just "a", and empty text gives no rows.
std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return rows;
}

class CsvCommandsTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder, removed again by the destructor, so folderEmpty shows whether
    // that test alone wrote anything.
    CsvCommandsTest() : folder(testing::uniqueTempFolder("csvcommands")) {
        fs::create_directories(folder);
    }
    ~CsvCommandsTest() override { fs::remove_all(folder); }

    CsvCommandContext context(Tin* tin, CsvColumns columns = {}) {
        // The context is rebuilt per call from the current dialog, so attempts changed between
        // calls take effect.
        return CsvCommandContext{tin, user, columns, dialog.ask(), {}};
    }
    std::string file(const char* name) const { return (folder / name).string(); }
    bool folderEmpty() const { return fs::is_empty(folder); }

    fs::path folder;
    RecordingPrompter user;
    ScriptedGridDialog dialog;
    SquareTin bed{false};
};

TEST_F(CsvCommandsTest, EachOutputDialogHasItsFilterAndDefaultNameAndCancelWritesNothing) {
    struct Case {
        const char* what;
        void (*command)(const CsvCommandContext&);
        const char* filter;
        const char* initialName;
    };
    const Case cases[] = {
        {"nodal", &dumpNodalCsv, "Comma Delimted Files (*.csv)|*.csv|All Files|*.*||", "out.csv"},
        {"grid", &dumpGridCsv, "Comma delimted files (*.csv)|*.CSV|All Files|*.*||", "grid.csv"},
        {"section", &extractSectionCsv, "Comma delimted files (*.csv)|*.CSV|All Files|*.*||",
         "grid.csv"},
    };
    // One empty attempt accepts the offered extent, so the grid and section commands reach their
    // file dialog, where the Cancel is given.
    dialog.attempts = {std::nullopt};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.choices.clear();
        // The Cancel is set per case, so each command meets exactly one file dialog and must leave
        // no message and no file.
        user.cancel();
        c.command(context(bed.tin.get()));
        ASSERT_EQ(user.choices.size(), 1u);
        EXPECT_EQ(user.choices[0].filter, c.filter);
        EXPECT_EQ(user.choices[0].initialName, c.initialName);
        EXPECT_EQ(user.choices[0].defaultExtension, ".csv");
        EXPECT_TRUE(user.messages().empty());
        EXPECT_TRUE(folderEmpty());
    }
}

TEST_F(CsvCommandsTest, NodalDumpWritesEveryNodeAsStored) {
    user.answer(file("out.csv"));
    dumpNodalCsv(context(bed.tin.get()));
    const std::vector<std::string> rows = rowsOf(readBytes(file("out.csv")));
    // One row per node, as number, x, y, z and a fifth value, each with four decimals.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "1,0.0000,0.0000,10.0000,0.0200");
    EXPECT_EQ(rows[4], "5,50.0000,50.0000,17.5000,0.0700");
}

TEST_F(CsvCommandsTest, GridDialogOffersTheWidenedBoxAndCancelShowsNoFileDialog) {
    // With no attempts the grid dialog cancels on its first showing, before any file dialog.
    dumpGridCsv(context(bed.tin.get()));  // no attempt: Cancel
    ASSERT_EQ(dialog.shown.size(), 1u);
    // The offered box lies 1 outside the 0 to 100 extent on each side; the corners are compared to
    // within 1e-3, while the spacing must be exactly 10.
    const GridFieldValues expected{-1.0, -1.0, 101.0, 101.0, 10.0};
    const GridFieldValues& offered = dialog.shown[0];
    EXPECT_NEAR(offered.x1, expected.x1, 1e-3);
    EXPECT_NEAR(offered.y1, expected.y1, 1e-3);
    EXPECT_NEAR(offered.x2, expected.x2, 1e-3);
    EXPECT_NEAR(offered.y2, expected.y2, 1e-3);
    EXPECT_EQ(offered.spacing, 10.0);
    EXPECT_TRUE(user.choices.empty());
    EXPECT_TRUE(folderEmpty());

    // A document without nodes offers the default world box.
    Shallow physics;
    Tin empty(physics);
    dumpGridCsv(context(&empty));
    ASSERT_EQ(dialog.shown.size(), 2u);
    // An empty Tin offers 1000 to 3000 on both axes, with spacing 10.
    EXPECT_EQ(dialog.shown[1], (GridFieldValues{1000.0, 1000.0, 3000.0, 3000.0, 10.0}));
}

TEST_F(CsvCommandsTest, WithoutATinTheGridAndSectionDoNothing) {
    // An attempt is ready, so an empty shown list proves no dialog was opened at all.
    dialog.attempts = {std::nullopt};
    dumpGridCsv(context(nullptr));
    extractSectionCsv(context(nullptr));
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(CsvCommandsTest, SectionFromOriginToThirtyFortyGivesSixPointsEndingAtTheEnd) {
    // A line of length 50 with spacing 10 is sampled at distances 0, 10, ..., 50: six points, each
    // a step of (6, 8) from the last.
    dialog.attempts = {GridFieldValues{0, 0, 30, 40, 10}};
    user.answer(file("section.csv"));
    extractSectionCsv(context(bed.tin.get()));
    const std::vector<std::string> rows = rowsOf(readBytes(file("section.csv")));
    ASSERT_EQ(rows.size(), 6u);
    // The start is the square's corner, a node of the triangulation: inside.
    for (int k = 1; k <= 6; ++k) {
        std::ostringstream position;
        // For k = 3 the expected prefix is "3,12.0000,16.0000,".
        position << k << "," << 6 * (k - 1) << ".0000," << 8 * (k - 1) << ".0000,";
        const std::string& row = rows[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(row.substr(0, position.str().size()), position.str());
    }
    // Inside the square: the linear bed 10 + 0.1 x + 0.05 y, roughness 0.02 + 0.001 x.
    EXPECT_EQ(rows[5], "6,30.0000,40.0000,15.0000,0.0500");
}

TEST_F(CsvCommandsTest, RefusedSpacingKeepsTheDialogUntilAGoodOne) {
    // Spacings 0 and -5 are refused; 25 is taken, giving x and y of 0, 25, 50 and 75, so 4 by 4 =
    // 16 rows.
    dialog.attempts = {GridFieldValues{0, 0, 100, 100, 0}, GridFieldValues{0, 0, 100, 100, -5},
                       GridFieldValues{0, 0, 100, 100, 25}};
    user.answer(file("grid.csv"));
    dumpGridCsv(context(bed.tin.get()));
    // Both refusals name control 1008, in the order tried.
    const FieldFailure notPositive{1008, "The point spacing must be greater than 0."};
    EXPECT_EQ(dialog.refusals, (std::vector<FieldFailure>{notPositive, notPositive}));
    EXPECT_EQ(rowsOf(readBytes(file("grid.csv"))).size(), 16u);

    // A line too long for a double is the extent's fault: x1 takes the focus.
    dialog.refusals.clear();
    // The line from -1e308 to 1e308 has a length that overflows a double, so the refusal names
    // control 1017 instead of the spacing's 1008.
    dialog.attempts = {GridFieldValues{-1e308, 0, 1e308, 0, 1}};
    extractSectionCsv(context(bed.tin.get()));
    ASSERT_EQ(dialog.refusals.size(), 1u);
    EXPECT_EQ(dialog.refusals[0].control, 1017);
}

TEST_F(CsvCommandsTest, IceRowsCarryTheShadedParameter) {
    SquareTin ice(true);
    // Columns at 75 and 85 on the single row at 85 give two rows per file.
    dialog.attempts = {GridFieldValues{75, 85, 95, 95, 10}};
    struct Case {
        int colour;
        const char* firstRow;
    };
    // Inside the square: thickness 1 + 0.01 x, ice roughness 0.05 + 0.001 y.
    for (const Case c : {Case{0, "1,75.0000,85.0000,0.0000"}, Case{1, "1,75.0000,85.0000,1.7500"},
                         Case{2, "1,75.0000,85.0000,0.1350"}}) {
        SCOPED_TRACE(c.colour);
        // Each case answers its own save dialog, overwriting the same file.
        user.answer(file("ice.csv"));
        dumpGridCsv(context(ice.tin.get(), CsvColumns{CsvEditor::ice, c.colour}));
        const std::vector<std::string> rows = rowsOf(readBytes(file("ice.csv")));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], c.firstRow);
    }
}

TEST_F(CsvCommandsTest, ExtractPointsReportsSkippedLinesAndOffersTheInputAsOutput) {
    const std::string input = file("points.csv");
    // The header line and the three-field line are skipped. Record 5 lies outside and is negated,
    // keeping its own 7.5; record 0 is outside too but stays 0.
    ASSERT_EQ(writeWholeFile(input, "n,x,y,z\r\n5,1000,2000,7.5\r\n0,-10,-10,1\r\n6,50,50\r\n"),
              "");
    // Answers are used in turn: the input for the open dialog, then the output for the save
    // dialog.
    user.answer(input).answer(file("extracted.csv"));
    extractPointsCsv(context(bed.tin.get()));
    ASSERT_EQ(user.choices.size(), 2u);
    EXPECT_EQ(user.choices[0].filter, "Comma delimted files (*.csv)|*.CSV|All Files|*.*||");
    EXPECT_EQ(user.choices[1].filter, "Comma delimted files (*.csv)|*.CSV|All Files|*.*||");
    EXPECT_EQ(user.choices[1].initialName, input);
    EXPECT_EQ(user.messages(), (std::vector<std::string>{
                                   "Skipped 2 lines of points.csv that are not a record of four "
                                   "numbers n,x,y,z."}));
    EXPECT_EQ(readBytes(file("extracted.csv")),
              "-5,1000.0000,2000.0000,7.5000,0.0500\r\n0,-10.0000,-10.0000,1.0000,0.0500\r\n");
}

TEST_F(CsvCommandsTest, ExtractPointsCancelledOrUnreadableWritesNothing) {
    // Cancel at the open dialog ends the command with no save dialog.
    user.cancel();
    extractPointsCsv(context(bed.tin.get()));
    EXPECT_EQ(user.choices.size(), 1u);

    // A missing input gives one error message and no save dialog.
    user.answer(file("missing.csv"));
    extractPointsCsv(context(bed.tin.get()));
    EXPECT_EQ(user.choices.size(), 2u);  // no save dialog after the failed read
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].rfind("The points were not read: cannot open ", 0), 0u)
        << user.messages()[0];
    EXPECT_EQ(user.shown().back().icon, MessageIcon::error);
    EXPECT_TRUE(folderEmpty());
}

TEST_F(CsvCommandsTest, AFailedWriteIsReported) {
    // The target's folder does not exist, so the write fails; the message names the path and no
    // file appears.
    const std::string target = (folder / "no such folder" / "out.csv").string();
    user.answer(target);
    dumpNodalCsv(context(bed.tin.get()));
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].rfind("The CSV file was not written: ", 0), 0u)
        << user.messages()[0];
    EXPECT_NE(user.messages()[0].find(target), std::string::npos) << user.messages()[0];
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace vorn
