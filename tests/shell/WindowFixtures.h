#pragma once
// The program windows as the shell tests drive them: each over a settings
// store in a scratch INI file of the test's own, answering through a
// scripted prompter, with the example reach at hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "apps/shell/EditorWindow.h"
#include "apps/shell/MeshWindow.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/AppSettings.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/ModalDialogs.h"

namespace vorn::testing {

inline const std::filesystem::path kReachExample =
    std::filesystem::path(VORN_TEST_DATA) / ".." / ".." / "examples" / "reach.bed";

// The running test's scratch folder, created.
inline std::filesystem::path madeTempFolder(const std::string& stem) {
    const std::filesystem::path folder = uniqueTempFolder(stem);
    std::filesystem::create_directories(folder);
    return folder;
}

// The dialog's line edit of that object name; a failure when there is none.
inline QLineEdit* field(QWidget* dialog, const char* name) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

inline void clickButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

inline void clickOk(QWidget* dialog) { clickButton(dialog, QDialogButtonBox::Ok); }

// A bed or ice editor window, 640 x 480 and not yet shown.
class EditorWindowFixture : public ::testing::Test {
protected:
    explicit EditorWindowFixture(const std::string& stem, EditorKind kind = EditorKind::Bed)
        : folder(madeTempFolder(stem)),
          settings((folder / "settings.ini").string(),
                   kind == EditorKind::Bed ? "Vorn_Bed" : "Vorn_Ice", 4),
          window(kind, settings, user) {
        window.resize(640, 480);
    }
    ~EditorWindowFixture() override { std::filesystem::remove_all(folder); }

    // A copy of the example reach in the scratch folder, so that saving it
    // leaves the original alone.
    QString reachCopy() const {
        const std::filesystem::path copy = folder / "reach.bed";
        std::filesystem::copy_file(kReachExample, copy);
        return QString::fromStdString(copy.string());
    }
    void openReach() { ASSERT_TRUE(window.openDocument(reachCopy())); }
    // Triggers the menu entry; `answer` fills the modal dialog it opens, then OK.
    void confirm(shell::CommandId command, const std::function<void(QWidget*)>& answer) {
        bool answered = false;
        ModalAnswer modal([&](QWidget* dialog) {
            answered = true;
            answer(dialog);
            clickOk(dialog);
        });
        window.action(command)->trigger();
        EXPECT_TRUE(answered);
    }

    std::filesystem::path folder;
    ScriptedPrompter user;
    AppSettings settings;
    shell::EditorWindow window;
};

// The mesh generator's window, 640 x 480 and shown. The window and its
// settings go before the folder does, so that nothing is written back into it.
class MeshWindowFixture : public ::testing::Test {
protected:
    explicit MeshWindowFixture(const std::string& stem) : folder(madeTempFolder(stem)) {
        settings = std::make_unique<AppSettings>((folder / "settings.ini").string(), "VornMesh",
                                                 shell::kMeshRecentFileCount);
        window = std::make_unique<shell::MeshWindow>(*settings, user);
        window->resize(640, 480);
        window->show();
    }
    ~MeshWindowFixture() override {
        window.reset();
        settings.reset();
        std::filesystem::remove_all(folder);
    }

    bool openReach() {
        return window->openDocument(QString::fromStdString(kReachExample.string()));
    }

    std::filesystem::path folder;
    ScriptedPrompter user;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<shell::MeshWindow> window;
};

}  // namespace vorn::testing
