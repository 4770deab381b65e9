#pragma once
// A scratch folder of the running test's own: ctest runs tests side by side,
// so a shared name would let one test delete another's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vorn::testing {

inline std::filesystem::path uniqueTempFolder(const std::string& stem) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = stem + "_" + std::to_string(::getpid());
    if (test != nullptr) name += std::string("_") + test->test_suite_name() + "_" + test->name();
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace vorn::testing
