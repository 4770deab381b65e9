// The mesh generator from its menus, as a user meshes the sample reach, against
// the command line's `vorn mesh` with the same steps and values: both must
// write the same mesh and model input files, byte for byte.
//
// Fill jitter comes from a random source that every document starts from the
// same state, so the two sides draw the same numbers.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/shell/MeshWindow.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/AppSettings.h"
#include "tests/UniqueTempFolder.h"
#include "tests/shell/EndToEnd.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::fileContents;

const std::string kReach = vorn::testing::kReachExample.string();

class MeshEndToEndTest : public ::testing::Test {
protected:
    MeshEndToEndTest() : folder(vorn::testing::uniqueTempFolder("mesh_end_to_end")) {
        fs::create_directories(folder / "window");
        fs::create_directories(folder / "command");
    }
    ~MeshEndToEndTest() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(MeshEndToEndTest, TheMenusWriteWhatTheCommandLineWritesForTheSameSteps) {
    const fs::path windowMesh = folder / "window" / "reach.msh";
    const fs::path windowInput = folder / "window" / "reach.mvl";
    {
        ScriptedPrompter user;
        AppSettings settings((folder / "settings.ini").string(), "VornMesh", kMeshRecentFileCount);
        MeshWindow window(settings, user);
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(window.startUp({}));
        const auto trigger = [&window](CommandId command) {
            QAction* entry = window.action(command);
            ASSERT_NE(entry, nullptr) << describe(command);
            ASSERT_TRUE(entry->isEnabled()) << describe(command);
            entry->trigger();
        };

        user.answer(kReach);
        trigger(FrameCommand::Open);
        ASSERT_TRUE(window.document().bed());
        user.answer(std::string("20"));
        trigger(MeshCommand::BoundaryNodes);  // Boundary Nodes: spacing
        user.answer(std::string("15")).answer(std::string("0"));
        trigger(MeshCommand::UniformFill);  // Uniform Fill: spacing, angle
        trigger(MeshCommand::Triangulate);  // Triangulate
        trigger(MeshCommand::Smooth);       // Smooth
        user.answer(windowMesh.string());
        trigger(MeshCommand::SaveMeshAs);  // Save Mesh As
        user.answer(windowInput.string()).answer(std::string("101"));
        trigger(MeshCommand::SaveModelInput);  // Save As Vornflow Input File: file, inflow
                                               // elevation estimate
        EXPECT_EQ(user.unanswered(), 0);
        // Only the model input file's report, no refusal.
        for (const ScriptedPrompter::Shown& shown : user.shown()) {
            if (shown.kind == ScriptedPrompter::Kind::message) {
                EXPECT_NE(shown.icon, MessageIcon::error) << shown.text;
            }
        }
    }

    const fs::path commandMesh = folder / "command" / "reach.msh";
    const fs::path commandInput = folder / "command" / "reach.mvl";
    QProcess vorn;
    vorn.start(VORN_CLI, {"mesh", QString::fromStdString(kReach), "--boundary-spacing", "20",
                          "--fill", "15,0", "--smooth", "1", "--estimate", "101", "--msh",
                          QString::fromStdString(commandMesh.string()), "-o",
                          QString::fromStdString(commandInput.string()), "-q"});
    ASSERT_TRUE(vorn.waitForFinished(120000)) << vorn.errorString().toStdString();
    ASSERT_EQ(vorn.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(vorn.exitCode(), 0) << vorn.readAllStandardError().toStdString();

    const std::string mesh = fileContents(windowMesh);
    const std::string input = fileContents(windowInput);
    ASSERT_FALSE(mesh.empty());
    ASSERT_FALSE(input.empty());
    EXPECT_TRUE(mesh == fileContents(commandMesh)) << "the .msh files differ";
    EXPECT_TRUE(input == fileContents(commandInput)) << "the .mvl files differ";
}

}  // namespace
}  // namespace vorn::shell
