// The mesh generator from its menus, as a user meshes the sample reach, against
// the command line's `vorn mesh` with the same steps and values: both must
// write the same mesh and model input files, byte for byte.
//
// The triangulations reseed their perturbation from the clock; both sides take
// the fixed seed of VORN_PERTURBATION_SEED instead, so that they draw the same
// offsets and the same fill jitter.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/shell/MeshWindow.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/AppSettings.h"
#include "tests/UniqueTempFolder.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

const std::string kReach = vorn::testing::kReachExample.string();
const char* const kSeedVariable = "VORN_PERTURBATION_SEED";
const char* const kSeed = "20061";

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the shared seed for this process while it lives.
class FixedSeed {
public:
    FixedSeed() : before_(qgetenv(kSeedVariable)), had_(qEnvironmentVariableIsSet(kSeedVariable)) {
        qputenv(kSeedVariable, kSeed);
    }
    FixedSeed(const FixedSeed&) = delete;
    FixedSeed& operator=(const FixedSeed&) = delete;
    ~FixedSeed() {
        if (had_)
            qputenv(kSeedVariable, before_);
        else
            qunsetenv(kSeedVariable);
    }

private:
    QByteArray before_;
    bool had_;
};

class MeshEndToEndTest : public ::testing::Test {
protected:
    MeshEndToEndTest() : folder(vorn::testing::uniqueTempFolder("mesh_end_to_end")) {
        fs::create_directories(folder / "window");
        fs::create_directories(folder / "command");
    }
    ~MeshEndToEndTest() override { fs::remove_all(folder); }

    fs::path folder;
    FixedSeed seed;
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
        const auto trigger = [&window](int command) {
            QAction* entry = window.action(command);
            ASSERT_NE(entry, nullptr) << command;
            ASSERT_TRUE(entry->isEnabled()) << command;
            entry->trigger();
        };

        user.answer(kReach);
        trigger(command::kOpen);
        ASSERT_TRUE(window.document().bed);
        user.answer(std::string("20"));
        trigger(32783);  // Boundary Nodes: spacing
        user.answer(std::string("15")).answer(std::string("0"));
        trigger(32786);  // Uniform Fill: spacing, angle
        trigger(32791);  // Triangulate
        trigger(32792);  // Smooth
        user.answer(windowMesh.string());
        trigger(32805);  // Save Mesh As
        user.answer(windowInput.string()).answer(std::string("101"));
        trigger(32804);  // Save As Vornflow Input File: file, inflow elevation estimate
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSeedVariable, kSeed);
    vorn.setProcessEnvironment(environment);
    vorn.start(VORN_CLI, {"mesh", QString::fromStdString(kReach), "--boundary-spacing", "20",
                          "--fill", "15,0", "--smooth", "1", "--estimate", "101", "--msh",
                          QString::fromStdString(commandMesh.string()), "-o",
                          QString::fromStdString(commandInput.string()), "-q"});
    ASSERT_TRUE(vorn.waitForFinished(120000)) << vorn.errorString().toStdString();
    ASSERT_EQ(vorn.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(vorn.exitCode(), 0) << vorn.readAllStandardError().toStdString();

    const std::string mesh = contents(windowMesh);
    const std::string input = contents(windowInput);
    ASSERT_FALSE(mesh.empty());
    ASSERT_FALSE(input.empty());
    EXPECT_TRUE(mesh == contents(commandMesh)) << "the .msh files differ";
    EXPECT_TRUE(input == contents(commandInput)) << "the .mvl files differ";
}

}  // namespace
}  // namespace vorn::shell
