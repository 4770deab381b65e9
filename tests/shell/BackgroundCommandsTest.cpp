// "&Background..." and the background keys in the three programs' windows:
// the file prompt and the Photo Organizer driven as a user drives them, the
// photograph found in the window's picture where its georeference puts it,
// and the nudges as undo steps that leave the document unmodified.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/shell/EditorWindow.h"
#include "apps/shell/MeshWindow.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::ModalAnswer;

constexpr QRgb kBody = qRgb(0, 0, 255);
constexpr QRgb kCorner = qRgb(0, 255, 0);

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Runs "&Background...": the file prompt answers `photo`, then `fill` fills
// the Photo Organizer and OK closes it.
void chooseBackground(MainFrame& window, CommandId command, ScriptedPrompter& user,
                      const std::string& photo, const std::function<void(QWidget*)>& fill) {
    user.answer(photo);
    bool answered = false;
    ModalAnswer modal([&](QWidget* dialog) {
        answered = true;
        EXPECT_EQ(dialog->windowTitle(), "Photo Organizer");
        fill(dialog);
        vorn::testing::clickOk(dialog);
        // A refused OK keeps the dialog open; close it so that the test goes on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the Photo Organizer refused OK";
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    window.action(command)->trigger();
    EXPECT_TRUE(answered);
}

// The device rectangle (left, top, right, bottom, all inside) of the pixels of
// the photograph's two colours in the picture; an invalid one when none show.
QRect photoPixels(const QImage& picture) {
    QRect found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y) | 0xff000000u;
            if (p == kBody || p == kCorner) found |= QRect(x, y, 1, 1);
        }
    return found;
}

// A 40 by 30 pixel photograph, blue with a green upper-left pixel.
QImage photoImage() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kBody);
    image.setPixel(0, 0, kCorner);
    return image;
}

class BedBackgroundTest : public vorn::testing::EditorWindowFixture {
protected:
    BedBackgroundTest() : EditorWindowFixture("background_commands") {}

    void SetUp() override {
        openReach();
        window.show();
        // Only the photograph in the picture.
        for (const CommandId layer :
             {CommandId(BedCommand::Nodes), CommandId(BedCommand::Boundary)})
            window.action(layer)->setChecked(false);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    QImage picture() {
        return window.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The photograph's upper-left and lower-right corners in the picture are
    // the outer edges of its outermost device pixels; they must land on these
    // world points within a device pixel and a half.
    void expectShownBetween(WorldPoint upperLeft, WorldPoint lowerRight) {
        const QImage shown = picture();
        const QRect photo = photoPixels(shown);
        ASSERT_TRUE(photo.isValid());
        EXPECT_EQ(shown.pixel(photo.topLeft()), kCorner);
        EXPECT_EQ(shown.pixel(photo.bottomRight()), kBody);
        const double devicePixel =
            window.mapping().transform.scale * 1440.0 / window.view().logicalDpiX();
        const double tolerance = 1.5 * devicePixel;
        const WorldPoint first = window.view().toWorld(photo.topLeft());
        const WorldPoint last = window.view().toWorld(photo.bottomRight() + QPoint(1, 1));
        EXPECT_NEAR(first.x, upperLeft.x, tolerance);
        EXPECT_NEAR(first.y, upperLeft.y, tolerance);
        EXPECT_NEAR(last.x, lowerRight.x, tolerance);
        EXPECT_NEAR(last.y, lowerRight.y, tolerance);
    }
};

TEST_F(BedBackgroundTest, TheChosenPhotoLiesUnderTheSceneWhereItsGeoreferencePutsIt) {
    if (run("command -v gdal_translate").empty()) GTEST_SKIP() << "gdal-bin is not installed";
    ASSERT_TRUE(photoImage().save(QString::fromStdString(path("photo.png"))));
    // 10 m pixels from (500000, 5000600), inside the reach.
    run("gdal_translate -q -of GTiff -a_ullr 500000 5000600 500400 5000300 '" + path("photo.png") +
        "' '" + path("geo.tif") + "'");
    ASSERT_TRUE(fs::exists(path("geo.tif")));
    EXPECT_FALSE(photoPixels(picture()).isValid());

    chooseBackground(window, BedCommand::ChooseBackground, user, path("geo.tif"),
                     [](QWidget* dialog) {
                         EXPECT_EQ(vorn::testing::field(dialog, "tieWorldX")->text(), "500000");
                         EXPECT_TRUE(dialog->findChild<QCheckBox*>("useGeoTiff")->isChecked());
                     });
    EXPECT_EQ(user.shown().front().text, "Select a photo file");
    EXPECT_TRUE(window.action(BedCommand::Background)->isChecked());
    expectShownBetween({500000, 5000600}, {500400, 5000300});

    // A photo without a georeference, placed by world-file values typed into
    // the dialog: the reference point is the centre of the upper-left pixel.
    chooseBackground(
        window, BedCommand::ChooseBackground, user, path("photo.png"), [](QWidget* dialog) {
            const std::pair<const char*, const char*> typed[] = {{"xVectorX", "10"},
                                                                 {"yVectorY", "-10"},
                                                                 {"refPointX", "500105"},
                                                                 {"refPointY", "5000495"}};
            for (const auto& [name, value] : typed)
                vorn::testing::field(dialog, name)->setText(value);
            dialog->findChild<QCheckBox*>("useWorldFile")->setChecked(true);
        });
    expectShownBetween({500100, 5000500}, {500500, 5000200});
    EXPECT_EQ(user.unanswered(), 0);
    EXPECT_TRUE(user.messages().empty());
}

// Three Shift+Right releases in `window`'s view over a photograph at
// (1000, 2000): one undo step that leaves the document unmodified, which undo
// and redo take back and do again.
void checkNudgesAreOneUnmodifyingStep(MainFrame& window, const std::function<bool()>& modified) {
    window.background().place(RasterImage{4, 2, std::vector<std::uint32_t>(8)}, 1, 1, 1000, 2000);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&window.view(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(window.background().usedOriginX(), 1000.3, 1e-9);
    EXPECT_EQ(window.action(FrameCommand::Undo)->text().toStdString(),
              "&Undo Nudge Background\tCtrl+Z");
    EXPECT_FALSE(modified());
    window.action(FrameCommand::Undo)->trigger();
    EXPECT_EQ(window.background().usedOriginX(), 1000);
    EXPECT_EQ(window.action(FrameCommand::Redo)->text().toStdString(),
              "&Redo Nudge Background\tCtrl+Y");
    EXPECT_FALSE(window.action(FrameCommand::Undo)->isEnabled());
    window.action(FrameCommand::Redo)->trigger();
    EXPECT_NEAR(window.background().usedOriginX(), 1000.3, 1e-9);
    EXPECT_FALSE(modified());
}

TEST_F(BedBackgroundTest, NudgesAreUndoStepsThatNeitherModifyTheBedNorAskToSaveIt) {
    checkNudgesAreOneUnmodifyingStep(window, [this] { return window.document().modified(); });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(user.messages().empty());

    // With an edit among them the bed is modified until the edit is undone.
    window.show();
    window.action(BedCommand::Triangulate)->trigger();
    QTest::keyClick(&window.view(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(window.document().modified());
    window.action(FrameCommand::Undo)->trigger();
    EXPECT_TRUE(window.document().modified());
    EXPECT_EQ(window.action(FrameCommand::Undo)->text().toStdString(), "&Undo Triangulate\tCtrl+Z");
    window.action(FrameCommand::Undo)->trigger();
    EXPECT_FALSE(window.document().modified());
    // Shift+Enter puts the photograph back, as a step of its own.
    QTest::keyClick(&window.view(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(window.background().adjusted);
    EXPECT_EQ(window.action(FrameCommand::Undo)->text().toStdString(),
              "&Undo Reset Background Position\tCtrl+Z");
    EXPECT_FALSE(window.document().modified());
}

class IceBackgroundTest : public vorn::testing::EditorWindowFixture {
protected:
    IceBackgroundTest() : EditorWindowFixture("background_ice", EditorKind::Ice) {}
};

TEST_F(IceBackgroundTest, NudgesAreUndoStepsThatLeaveTheIceUnmodified) {
    ASSERT_TRUE(window.startUp({}));
    window.show();
    checkNudgesAreOneUnmodifyingStep(window, [this] { return window.document().modified(); });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(user.messages().empty());
}

class MeshBackgroundTest : public vorn::testing::MeshWindowFixture {
protected:
    MeshBackgroundTest() : MeshWindowFixture("background_mesh") {}
};

TEST_F(MeshBackgroundTest, NudgesAreUndoStepsThatLeaveTheMeshDocumentUnmodified) {
    ASSERT_TRUE(openReach());
    checkNudgesAreOneUnmodifyingStep(*window, [this] { return window->document().isModified(); });
}

}  // namespace
}  // namespace vorn::shell
