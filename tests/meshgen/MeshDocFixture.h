#pragma once
// The mesh generator's document in a fresh folder, driven with scripted
// answers, over a small bed with one loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "meshgen/MeshDoc.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace vorn::testing {

namespace fs = std::filesystem;

inline double plane(double x, double y) { return 100 + x / 100 + y / 50; }

// The scripted answers, with the estimate prompt's check box left as `tick`
// says (nothing: untouched) and shown as recorded.
struct CheckBoxPrompter : ScriptedPrompter {
    std::optional<std::string> inputLineWithOption(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& defaultText,
                                                   const std::string& label,
                                                   bool& checked) override {
        option = label;
        shownChecked = checked;
        std::optional<std::string> typed = inputLine(title, prompt, defaultText);
        if (typed && tick) checked = *tick;
        return typed;
    }
    std::optional<bool> tick;
    std::string option;
    bool shownChecked = false;
};

class MeshDocFixture : public ::testing::Test {
protected:
    MeshDocFixture() {
        folder = vorn::testing::uniqueTempFolder("vorn_meshdoc");
        fs::create_directories(folder);
        doc.updateAllViews = [this] { ++redraws; };
    }
    ~MeshDocFixture() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A bed of 21 x 21 nodes 10 m apart over (0,0)-(200,200) with one loop
    // around (20,20)-(180,180), written as a bed file.
    std::string writeBed(const std::string& name) {
        Shallow physics;
        Tin tin(physics);
        std::vector<Node*> corners;
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i) {
                Node* n = tin.newNode(i * 10.0, j * 10.0);
                n->setPosition(i * 10.0, j * 10.0, plane(i * 10.0, j * 10.0));
                if ((i == 2 || i == 18) && (j == 2 || j == 18)) corners.push_back(n);
            }
        tin.commitNewNodes();
        // corners: (20,20), (180,20), (20,180), (180,180); the loop runs counter-clockwise.
        Node* loop[4] = {corners[0], corners[1], corners[3], corners[2]};
        for (int k = 0; k < 4; ++k)
            tin.boundarySegments.append(
                physics.makeBoundarySegment(k + 1, loop[k], loop[(k + 1) % 4], nullptr));
        const std::string path = (folder / name).string();
        EXPECT_EQ(writeTopographyFile(path, tin), "");
        return path;
    }

    // Bed opened, boundary nodes every 18 m (the dialog's 20 times 0.9), a
    // uniform fill at 20 m, triangulated.
    void buildMesh() {
        ASSERT_TRUE(doc.openBed(writeBed("reach.bed")));
        user.answer("20");
        doc.generateBoundaryNodesCommand();
        user.answer("20").answer("0");
        doc.uniformFill();
        ASSERT_TRUE(doc.triangulateMesh());
    }

    fs::path folder;
    CheckBoxPrompter user;
    CVornMeshDoc doc{user};
    int redraws = 0;
};

}  // namespace vorn::testing
