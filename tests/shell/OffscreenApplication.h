#pragma once
// Widgets need a QApplication; the test program makes one on the offscreen
// platform. Every test file of this folder that builds widgets includes this
// header; only the first environment to start makes the application.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace vorn::testing {

class OffscreenApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorn_shell_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const offscreenApplication =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment);

}  // namespace vorn::testing
