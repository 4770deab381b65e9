/*
 * Shows the photo organizer's fields in two panels and routes each button through the organizer.
 * The GeoTIFF side shows six read-only numbers, and the world-file side shows six numbers that can
 * be edited. Every action follows one order: takeFields copies the editable boxes and ticks into
 * organizer_.fields, the organizer does the work, and showFields copies all fields back into the
 * widgets. The organizer's fields are therefore the only state kept between calls. OK asks the
 * organizer to confirm against the previous geo reference and closes only when that yields a
 * placement.
 */
#include "apps/shell/PhotoOrganizerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <charconv>

#include "apps/shell/DialogWidgets.h"

namespace vorn::shell {

namespace {

// Labels and object names, in the order of the fields they label.
constexpr std::array<const char*, 6> kGeoTiffLabels{
    "X Pixel Scale:",     "Y Pixel Scale:",     "Tie Point.X Pixel:",
    "Tie Point.Y Pixel:", "Tie Point.World X:", "Tie Point.World Y:"};
// Index i of each name array matches index i of its label array and of the box array it names. The
// GeoTIFF order also matches the values listed in showFields.
constexpr std::array<const char*, 6> kGeoTiffNames{"pixelScaleX", "pixelScaleY", "tiePixelX",
                                                   "tiePixelY",   "tieWorldX",   "tieWorldY"};
constexpr std::array<const char*, 6> kWorldLabels{
    "X Vector X:", "X Vector Y:",        "Y Vector X:",
    "Y Vector Y:", "World Ref.Point X:", "World Ref.Point Y:"};
constexpr std::array<const char*, 6> kWorldNames{"xVectorX", "xVectorY",  "yVectorX",
                                                 "yVectorY", "refPointX", "refPointY"};

// A box's leading number as the C library's atof reads it, without the locale;
// text that is no number is 0.
double leadingNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    // from_chars rejects a leading '+', so it is stepped over: "+2.5" reads as 2.5.
    const char* begin = s.data() + (s.starts_with('+') ? 1 : 0);
    double value = 0;
    // Parsing stops at the first character that is not part of a number, so "12.5m" gives 12.5. An
    // empty box or "abc" gives invalid_argument, and a value too large for a double gives
    // result_out_of_range; both return 0.
    const auto [stop, error] = std::from_chars(begin, s.data() + s.size(), value);
    static_cast<void>(stop);
    return error == std::errc() ? value : 0;
}

// A number box wide enough for the longest number shown: a sign, "0.", four
// zeros and 15 significant digits, or the same in exponent form. A narrower box
// would scroll and could hide the sign of a world file's y pixel size.
QLineEdit* numberBox(const char* name, QWidget* parent) {
    QLineEdit* edit = editBox(QString(), name, parent);
    const QFontMetrics metrics = edit->fontMetrics();
    // The sample is measured in the box's own font, so the width follows the font in use.
    const int text = metrics.horizontalAdvance(QStringLiteral("-0.000123456789012345"));
    // The style adds the frame; the box keeps 2 pixels free on each side inside it.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QSize needed = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                         QSize(text + 4, metrics.height()), edit);
    edit->setMinimumWidth(needed.width());
    return edit;
}

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// "%.15g" keeps 15 significant digits and switches to exponent form for very small or large
// values: 0.5 shows as "0.5" and 1e-20 as "1e-20". A double that needs 16 or 17 digits comes back
// slightly changed after a round trip through takeFields.
QString PhotoOrganizerDialog::number(double value) { return QString::asprintf("%.15g", value); }

PhotoOrganizerDialog::PhotoOrganizerDialog(const std::string& location, Prompter& user,
                                           std::optional<GeoReference> previous, QWidget* parent)
    : QDialog(parent), organizer_(location, user), previous_(previous) {
    setWindowTitle("Photo Organizer");

    location_ = editBox(QString(), "location", this);
    // The location changes only through Reload, whose result showFields puts back in this box.
    location_->setReadOnly(true);
    auto* reloadButton = button("Reload...", "reload", this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Loacation:", this), 0, 0);
    top->addWidget(location_, 0, 1);
    top->addWidget(reloadButton, 0, 2);
    location_->setMinimumWidth(360);

    auto* geoBox = new QGroupBox("Geo TIFF", this);
    auto* geoGrid = new QGridLayout(geoBox);
    geoTiffStatus_ = new QLabel(geoBox);
    geoTiffStatus_->setObjectName("geoTiffStatus");
    geoGrid->addWidget(geoTiffStatus_, 0, 0, 1, 2);
    // Row 0 holds the status label, so field i goes in row i + 1, which gives rows 1 to 6. The
    // button and tick take rows 7 and 8.
    for (std::size_t i = 0; i < geoTiff_.size(); ++i) {
        geoTiff_[i] = numberBox(kGeoTiffNames[i], geoBox);
        // GeoTIFF values are only shown; takeFields never reads these boxes back.
        geoTiff_[i]->setReadOnly(true);
        auto* label = new QLabel(QString::fromLatin1(kGeoTiffLabels[i]), geoBox);
        label->setBuddy(geoTiff_[i]);
        geoGrid->addWidget(label, static_cast<int>(i) + 1, 0);
        geoGrid->addWidget(geoTiff_[i], static_cast<int>(i) + 1, 1);
    }
    auto* updateButton = button("Update TIFF File By World File", "updateTiff", geoBox);
    useGeoTiff_ = checkBox("Use Geo TIFF information", false, geoBox, "useGeoTiff");
    geoGrid->addWidget(updateButton, 7, 0, 1, 2);
    geoGrid->addWidget(useGeoTiff_, 8, 0, 1, 2);

    auto* worldBox = new QGroupBox("World File", this);
    auto* worldGrid = new QGridLayout(worldBox);
    worldFileStatus_ = new QLabel(worldBox);
    worldFileStatus_->setObjectName("worldFileStatus");
    worldGrid->addWidget(worldFileStatus_, 0, 0, 1, 2);
    for (std::size_t i = 0; i < world_.size(); ++i) {
        world_[i] = numberBox(kWorldNames[i], worldBox);
        auto* label = new QLabel(QString::fromLatin1(kWorldLabels[i]), worldBox);
        label->setBuddy(world_[i]);
        worldGrid->addWidget(label, static_cast<int>(i) + 1, 0);
        worldGrid->addWidget(world_[i], static_cast<int>(i) + 1, 1);
    }
    auto* writeButton = button("Create or Update World File", "writeWorldFile", worldBox);
    useWorldFile_ = checkBox("Use World File information", false, worldBox, "useWorldFile");
    worldGrid->addWidget(writeButton, 7, 0, 1, 2);
    worldGrid->addWidget(useWorldFile_, 8, 0, 1, 2);

    auto* sides = new QHBoxLayout;
    sides->addWidget(geoBox);
    sides->addWidget(worldBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reloadButton, &QPushButton::clicked, this, &PhotoOrganizerDialog::reload);
    connect(writeButton, &QPushButton::clicked, this, &PhotoOrganizerDialog::writeWorldFile);
    connect(updateButton, &QPushButton::clicked, this, &PhotoOrganizerDialog::updateTiff);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sides);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Fills the widgets from the organizer's initial fields, before showEvent's refresh.
    showFields();
}

void PhotoOrganizerDialog::showFields() {
    const PhotoOrganizerFields& f = organizer_.fields;
    location_->setText(QString::fromStdString(f.location));
    geoTiffStatus_->setText(QString::fromLatin1(f.geoTiffStatus.c_str()));
    worldFileStatus_->setText(QString::fromLatin1(f.worldFileStatus.c_str()));
    const std::array<double, 6> geo{f.pixelScaleX, f.pixelScaleY, f.tiePixelX,
                                    f.tiePixelY,   f.tieWorldX,   f.tieWorldY};
    // Each number shown from its first character, sign included.
    auto show = [](QLineEdit* box, double value) {
        box->setText(number(value));
        // With the cursor at 0, the start of the number and its sign stay in view when the box is
        // narrower than the text.
        box->setCursorPosition(0);
    };
    for (std::size_t i = 0; i < geo.size(); ++i) show(geoTiff_[i], geo[i]);
    for (std::size_t i = 0; i < world_.size(); ++i) show(world_[i], f.world[i]);
    useGeoTiff_->setChecked(f.useGeoTiff);
    useWorldFile_->setChecked(f.useWorldFile);
}

// Only the world-file boxes and the two ticks can be edited.
void PhotoOrganizerDialog::takeFields() {
    PhotoOrganizerFields& f = organizer_.fields;
    // A box that holds no number writes 0 into its world value.
    for (std::size_t i = 0; i < world_.size(); ++i) f.world[i] = leadingNumber(world_[i]->text());
    f.useGeoTiff = useGeoTiff_->isChecked();
    f.useWorldFile = useWorldFile_->isChecked();
}

// The refresh runs when the dialog is first shown, as on every activation of
// the dialog it stands for; after the buttons it runs from their work.
void PhotoOrganizerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Taken before refresh, so the ticks and world values typed so far are in organizer_.fields
    // when refresh runs.
    takeFields();
    organizer_.refresh();
    showFields();
}

void PhotoOrganizerDialog::reload() {
    takeFields();
    organizer_.reload();
    showFields();
}

void PhotoOrganizerDialog::writeWorldFile() {
    takeFields();
    organizer_.writeWorldFile();
    showFields();
}

void PhotoOrganizerDialog::updateTiff() {
    takeFields();
    organizer_.updateTiffByWorldFile();
    showFields();
}

void PhotoOrganizerDialog::accept() {
    takeFields();
    placement_ = organizer_.confirm(previous_);
    // An empty placement keeps the dialog open with what was typed.
    if (!placement_) return;
    QDialog::accept();
}

}  // namespace vorn::shell
