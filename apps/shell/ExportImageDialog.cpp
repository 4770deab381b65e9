/*
 * Builds the "Set properties of image" dialog and keeps an ExportImageSettings that starts from
 * ExportImageSettings::opened, given the window's pixel size, client size and file extension. The
 * dialog has a distance box, a Calculate button, read-only boxes for width, height and size, and
 * the two georeference check boxes. Calculate and OK read the distance box only when
 * distanceEdited_ is set, so an untouched box never replaces settings_.distance with its
 * three-decimal display. Calculate passes the plot's world width and the window's aspect ratio to
 * settings_.calculate and then shows the new numbers; OK stores the check boxes and closes.
 */
#include "apps/shell/ExportImageDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/shell/DialogWidgets.h"
#include "editors/ValueChecks.h"
#include "platform/Prompter.h"

namespace vorn::shell {

ExportImageDialog::ExportImageDialog(const ExportImageWindow& window, Prompter& user,
                                     QWidget* parent)
    : QDialog(parent),
      window_(window),
      settings_(ExportImageSettings::opened(window.screenPixelSize, window.clientWidth,
                                            window.clientHeight, window.extension)),
      user_(user) {
    setWindowTitle("Set properties of image");

    // The distance is shown with three decimals, e.g. 0.25 appears as "0.250".
    distance_ = editBox(QString::asprintf("%.3f", settings_.distance), "distance", this);
    auto* distanceLabel = new QLabel("Distance between pixels:", this);
    distanceLabel->setBuddy(distance_);
    auto* calculate = new QPushButton("Calculate", this);
    calculate->setObjectName("calculate");
    // Enter in the distance box confirms the dialog, as OK is its default button.
    calculate->setAutoDefault(false);
    // Width, height and size are read-only because they come only from settings_ through
    // showNumbers, never from typing.
    width_ = editBox(QString(), "width", this);
    width_->setReadOnly(true);
    height_ = editBox(QString(), "height", this);
    height_->setReadOnly(true);
    size_ = editBox(QString(), "size", this);
    size_->setReadOnly(true);
    worldFile_ = checkBox("Generate World File", settings_.worldFile, this, "worldFile");
    geoTiff_ = checkBox("Generate GeoTIFF", settings_.geoTiff, this, "geoTiff");
    showNumbers();

    auto* grid = new QGridLayout;
    grid->addWidget(distanceLabel, 0, 0);
    grid->addWidget(distance_, 0, 1, 1, 2);
    grid->addWidget(new QLabel("meters", this), 0, 3);
    grid->addWidget(calculate, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Dimension of the new image:", this), 2, 0);
    grid->addWidget(width_, 2, 1);
    grid->addWidget(height_, 2, 2);
    grid->addWidget(new QLabel("Size of the new image:", this), 3, 0);
    grid->addWidget(size_, 3, 1, 1, 2);
    grid->addWidget(new QLabel("MB", this), 3, 3);
    grid->addWidget(worldFile_, 4, 0, 1, 4);
    grid->addWidget(geoTiff_, 5, 0, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(calculate, &QPushButton::clicked, this, &ExportImageDialog::calculate);
    // Connected after the box got its first text: only the user's edits count.
    connect(distance_, &QLineEdit::textChanged, this, [this] { distanceEdited_ = true; });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog exactly as large as its contents and not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// On a refused text, settings_.distance keeps its last value, and the whole text is selected so
// the user can type over it.
bool ExportImageDialog::readDistance() {
    const Checked<double> distance = readDouble(distance_->text().toStdString());
    if (!distance.ok()) {
        user_.message(distance.message, Buttons::ok, MessageIcon::warning);
        distance_->setFocus();
        distance_->selectAll();
        return false;
    }
    settings_.distance = *distance.value;
    return true;
}

void ExportImageDialog::showNumbers() {
    width_->setText(QString::number(settings_.width));
    height_->setText(QString::number(settings_.height));
    // The megabyte estimate is shown with two decimals, e.g. 12.3456 appears as "12.35".
    size_->setText(QString::asprintf("%.2f", settings_.megabytes));
}

void ExportImageDialog::calculate() {
    // distanceEdited_ stays set after a successful read, so each later Calculate or OK reads the
    // box again. Example ratio: an 800 by 600 client gives 1.3333.
    if (distanceEdited_ && !readDistance()) return;
    // No ratio for a window without height: the dimensions then stay.
    const double aspectRatio = window_.clientHeight > 0
                                   ? static_cast<double>(window_.clientWidth) / window_.clientHeight
                                   : 0.0;
    // The edited flag is passed on, so settings_.calculate decides whether width and height are
    // recomputed or only the size estimate.
    settings_.calculate(distanceEdited_, window_.plotWorldWidth, aspectRatio, window_.extension);
    showNumbers();
}

void ExportImageDialog::accept() {
    // This does not call calculate, so an edited distance changes only settings_.distance here and
    // the width and height stay as last shown.
    if (distanceEdited_ && !readDistance()) return;
    // The check box states reach settings_ only on OK; on Cancel settings_ keeps the values it was
    // opened with.
    settings_.worldFile = worldFile_->isChecked();
    settings_.geoTiff = geoTiff_->isChecked();
    QDialog::accept();
}

}  // namespace vorn::shell
