// The editors' value commands driven through the window's menu entries, with
// the real one-line value dialog answered on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/shell/EditorValueCommands.h"
#include "apps/shell/EditorWindow.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "editors/ValueChecks.h"
#include "model/IceNode.h"
#include "model/ShallowNode.h"
#include "model/TinWalk.h"
#include "platform/qt/AppSettings.h"
#include "platform/qt/QtPrompter.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/platform/qt/PrompterDialogAnswers.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// The desktop's dialogs, with the messages recorded instead of shown in boxes.
class RecordingQtPrompter : public QtPrompter {
public:
    // Only message() is overridden. It records the text and returns ok, so a refused entry does
    // not block the test on a message box, while the value dialog itself stays the real one.
    RecordingQtPrompter() : QtPrompter("Vorn") {}
    Answer message(const std::string& text, Buttons, MessageIcon, const std::string&) override {
        messages.push_back(text);
        return Answer::ok;
    }
    std::vector<std::string> messages;
};

// An editor window on a new document with three nodes.
struct ValueWindow {
    // Members are built in declaration order: folder, user, settings, then window. The window is
    // given references to settings and user, so those two must be declared above it.
    explicit ValueWindow(EditorKind kind)
        : folder(vorn::testing::madeTempFolder("valuecommands")),
          settings((folder / "settings.ini").string(), "Vorn", 4),
          window(kind, settings, user) {
        window.document().onNewDocument();
        window.document().addNodeAt(0.0, 0.0);
        window.document().addNodeAt(10.0, 0.0);
        window.document().addNodeAt(0.0, 10.0);
        // The flag is cleared after the setup nodes are added, so the modified check afterwards
        // reflects only the command.
        window.document().setModified(false);
    }
    ~ValueWindow() { fs::remove_all(folder); }

    fs::path folder;
    RecordingQtPrompter user;
    AppSettings settings;
    EditorWindow window;
};

struct SeenValueDialog {
    bool seen = false;
    QString caption;
    QString label;
    QString shown;
    // After the refused entry: whether the dialog stayed open, with the focus
    // and the text as typed in its edit box.
    bool stayedOpen = false;
    bool editFocused = false;
    QString keptText;
};

// Answers the value dialog: `refused` first (when given), then `accepted` with OK.
testing::ModalAnswer answerValueDialog(SeenValueDialog& seen, const QString& refused,
                                       const QString& accepted) {
    // `seen` is captured by reference and the two texts by value, because the answer runs later,
    // during trigger(). Dialogs without the line-input parts are ignored.
    return testing::ModalAnswer([&seen, refused, accepted](QWidget* dialog) {
        const auto input = testing::lineInputParts(dialog);
        if (!input) return;
        seen.seen = true;
        seen.caption = dialog->windowTitle();
        seen.label = input->label->text();
        seen.shown = input->edit->text();
        // The refused entry is typed and OK is clicked first. The dialog's state is sampled
        // straight after, and then the accepted entry is typed and OK clicked.
        if (!refused.isEmpty()) {
            testing::typeAndClick(*input, refused, QDialogButtonBox::Ok);
            seen.stayedOpen = dialog->isVisible();
            seen.editFocused = dialog->focusWidget() == input->edit;
            seen.keptText = input->edit->text();
        }
        testing::typeAndClick(*input, accepted, QDialogButtonBox::Ok);
    });
}

// Every node's value of the parameter a command sets, or the specific gravity.
using HeldValues = std::function<std::vector<double>(CTopoDoc&)>;

// The node field is given as a pointer to member. Each node in the TIN is static_cast to NodeType,
// so NodeType must match the editor's document.
template <class NodeType, double NodeType::*field>
std::vector<double> nodeValues(CTopoDoc& doc) {
    std::vector<double> values;
    for (const Node* n : each<Node>(doc.tin()->nodes))
        values.push_back(static_cast<const NodeType*>(n)->*field);
    return values;
}

// The single value is wrapped in a one-element vector to fit HeldValues. The dynamic_cast to a
// reference throws std::bad_cast for a document that is not an ice document.
std::vector<double> specificGravity(CTopoDoc& doc) {
    return {dynamic_cast<CVorn_IceDoc&>(doc).icePhysics.specificGravity};
}

TEST(ValueCommandsTest, ValueDialogsKeepARefusedEntryOpenAndApplyTheAcceptedOne) {
    struct Case {
        EditorKind kind;
        CommandId command;
        const char* caption;
        const char* label;
        const char* shown;
        const char* refused;  // "" when no entry is refused
        std::string message;
        const char* accepted;
        double value;
        HeldValues held;
        bool setsModified;
    };
    // Bed roughness must lie in [1e-6, 1e6], so "0" is refused. Ice roughness refuses only a
    // non-number and accepts -0.5. Thickness refuses nothing, so no message is expected. Specific
    // gravity must lie in [0, 1], so 1.2 is refused. `shown` is the value the dialog opens with.
    const Case cases[] = {
        {EditorKind::Bed, BedCommand::SetRoughnessEverywhere, "Set Roughness Height",
         "New Roughness Height:", "0.1", "0", rangeMessage(0.000001, 1000000.0), "0.2", 0.2,
         nodeValues<ShallowNode, &ShallowNode::roughness>, true},
        {EditorKind::Ice, IceCommand::SetRoughnessEverywhere, "Set Ice Roughness Height",
         "New Ice Roughness Height:", "0.1", "abc", numberMessage(), "-0.5", -0.5,
         nodeValues<IceNode, &IceNode::iceRoughness>, true},
        {EditorKind::Ice, IceCommand::SetThicknessEverywhere, "Set Ice Thickness",
         "New Ice Thickness:", "1", "", "", "-2.5", -2.5, nodeValues<IceNode, &IceNode::thickness>,
         true},
        {EditorKind::Ice, IceCommand::SetGlobalIceProperties, "Set Global Ice Properties",
         "Specific Gravity of Ice:", "0.92", "1.2", rangeMessage(0.0, 1.0), "0.9", 0.9,
         // The file stores it, so closing after the change asks to save it.
         specificGravity, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ValueWindow fixture(c.kind);
        SeenValueDialog seen;
        {
            const auto answer = answerValueDialog(seen, c.refused, c.accepted);
            fixture.window.action(c.command)->trigger();
        }
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.label, c.label);
        EXPECT_EQ(seen.shown, c.shown);
        // An empty `refused` means no refused step, and then no message may have been recorded.
        if (*c.refused != '\0') {
            EXPECT_TRUE(seen.stayedOpen);
            EXPECT_TRUE(seen.editFocused);
            EXPECT_EQ(seen.keptText, c.refused);
            EXPECT_EQ(fixture.user.messages, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(fixture.user.messages.empty());
        }
        const std::vector<double> held = c.held(fixture.window.document());
        ASSERT_FALSE(held.empty());
        // Every held value must equal the accepted one exactly. The typed text and the literal
        // name the same decimal.
        for (double v : held) EXPECT_EQ(v, c.value);
        EXPECT_EQ(fixture.window.document().modified(), c.setsModified);
    }
}

// Thickness starts at 1 on both the document and its nodes. Cancel after typing 7 must change
// neither and must leave the document unmodified.
TEST(ValueCommandsTest, CancelLeavesTheDocumentAsItWas) {
    ValueWindow fixture(EditorKind::Ice);
    bool seen = false;
    {
        const testing::ModalAnswer cancel([&seen](QWidget* dialog) {
            const auto input = testing::lineInputParts(dialog);
            if (!input) return;
            seen = true;
            testing::typeAndClick(*input, "7", QDialogButtonBox::Cancel);
        });
        fixture.window.action(IceCommand::SetThicknessEverywhere)->trigger();
    }
    ASSERT_TRUE(seen);
    auto& ice = dynamic_cast<CVorn_IceDoc&>(fixture.window.document());
    EXPECT_EQ(ice.currentIceThickness, 1.0);
    for (double v : nodeValues<IceNode, &IceNode::thickness>(ice)) EXPECT_EQ(v, 1.0);
    EXPECT_FALSE(ice.modified());
}

TEST(ValueCommandsTest, TheBedRoughnessBecomesTheRoughnessOfNewNodes) {
    ValueWindow fixture(EditorKind::Bed);
    SeenValueDialog seen;
    {
        const auto answer = answerValueDialog(seen, "", "0.35");
        fixture.window.action(BedCommand::SetRoughnessEverywhere)->trigger();
    }
    ASSERT_TRUE(seen.seen);
    // The roughness set everywhere also becomes the document's roughness for later nodes. The cast
    // to ShallowNode holds because this is a bed document.
    Node* added = fixture.window.document().addNodeAt(5.0, 5.0);
    EXPECT_EQ(static_cast<ShallowNode*>(added)->roughness, 0.35);

    SeenValueDialog again;
    {
        const auto answer = answerValueDialog(again, "", "0.35");
        fixture.window.action(BedCommand::SetRoughnessEverywhere)->trigger();
    }
    // Reopening the dialog shows the value set by the previous command.
    EXPECT_EQ(again.shown, "0.35");  // the dialog opens on the current value
}

}  // namespace
}  // namespace vorn::shell
