#pragma once
// Every test program of this folder needs a QApplication (fonts, image
// plugins, and widgets for the dialogs) without a display: the first test file
// that includes this header registers one environment for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace vorn::testing {

class OffscreenGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorn_platform_qt_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const offscreenGui =
    ::testing::AddGlobalTestEnvironment(new OffscreenGuiEnvironment);

}  // namespace vorn::testing
