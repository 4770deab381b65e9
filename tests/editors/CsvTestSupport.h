#pragma once
// Small bed and ice TINs with values linear in x and y, so that interpolated
// values are known exactly whichever diagonals the triangulation picks, and
// helpers to read and compare whole files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "model/Ice.h"
#include "model/IceNode.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"

namespace vorn::testing {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string fixture(const char* name) {
    return readBytes(std::filesystem::path(VORN_TEST_DATA) / "editors" / name);
}

// A folder of its own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("vorn-csv-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The square (0,0)-(100,100) with its centre, triangulated.
//   bed: elevation 10 + 0.1 x + 0.05 y, roughness 0.02 + 0.001 x
//   ice: thickness 1 + 0.01 x, ice roughness 0.05 + 0.001 y
class SquareTin {
public:
    explicit SquareTin(bool ice) {
        tin = std::make_unique<Tin>(ice ? static_cast<const Physics&>(icePhysics)
                                        : static_cast<const Physics&>(bedPhysics));
        const double corners[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
        std::int32_t number = 0;
        for (const auto& c : corners) {
            const double x = c[0], y = c[1];
            Node* n =
                ice ? static_cast<Node*>(
                          new IceNode(++number, x, y, 100.0, 1 + 0.01 * x, 0.05 + 0.001 * y))
                    : static_cast<Node*>(new ShallowNode(++number, x, y, 10 + 0.1 * x + 0.05 * y,
                                                         0.02 + 0.001 * x, 1.0, 0, 0));
            tin->nodes.append(n);
        }
        tin->triangulate();
    }

    Shallow bedPhysics;
    Ice icePhysics;
    std::unique_ptr<Tin> tin;
};

}  // namespace vorn::testing
