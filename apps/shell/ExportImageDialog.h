#pragma once
// "Set properties of image": the resolution of a raster export, the image
// size it gives, its estimated memory cost, and which georeference to write.
#include <QDialog>
#include <string>

#include "render/ExportLayout.h"

class QCheckBox;
class QLineEdit;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

// What the dialog needs to know of the window being exported.
struct ExportImageWindow {
    double screenPixelSize = 1.0;  // world units per screen pixel
    int clientWidth = 1;           // pixels
    int clientHeight = 1;
    double plotWorldWidth = 0;  // |xmax - xmin| of the world box at the last draw
    std::string extension;      // of the chosen file, lower-cased
};

class ExportImageDialog : public QDialog {
    Q_OBJECT

public:
    // A refused distance is reported through `user`, which must outlive the dialog.
    ExportImageDialog(const ExportImageWindow& window, Prompter& user, QWidget* parent = nullptr);

    // The numbers as shown; after OK, the ones the export takes.
    const ExportImageSettings& settings() const { return settings_; }

    // "Calculate": an edited distance gives a new width and height from the
    // plot's world width; the size estimate is refreshed either way.
    void calculate();
    // OK: the width and height shown are kept (an edited distance counts only
    // through "Calculate"); a distance that is not a number is refused and
    // the dialog stays open on it.
    void accept() override;

private:
    // The distance as typed; false after reporting a text that is not a number.
    bool readDistance();
    void showNumbers();

    ExportImageWindow window_;
    ExportImageSettings settings_;
    Prompter& user_;
    bool distanceEdited_ = false;
    QLineEdit* distance_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* size_;
    QCheckBox* worldFile_;
    QCheckBox* geoTiff_;
};

}  // namespace vorn::shell
