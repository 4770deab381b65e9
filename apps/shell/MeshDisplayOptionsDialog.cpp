/*
 * Converts the mesh view's display options and the document's contour interval to and from the
 * Display Options dialog's entry, and builds and checks that dialog. A caller makes an entry with
 * meshDisplayEntry, runs the dialog on it, and on OK passes entry() to storeMeshDisplayEntry, as
 * MeshWindow::showDisplayOptions does. When OK is pressed, the dialog reads its widgets into a
 * fresh entry and keeps it only if refuseMeshDisplayEntry finds nothing wrong; otherwise it warns
 * through the Prompter and stays open. Numbers travel as text: they are formatted here on the way
 * in and parsed with the C library on the way out.
 */
#include "apps/shell/MeshDisplayOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "apps/shell/DialogWidgets.h"
#include "editors/DisplayDialogFields.h"
#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

using Options = MeshDisplayOptions;

// Formats with two decimals: 2.5 gives "2.50" and 3.14159 gives "3.14". Even the largest double
// has 309 integer digits, so its sign, point, two decimals and terminator fit in 512.
std::string twoDecimals(double v) {
    char text[512];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string integerText(int v) { return std::to_string(v); }

// As atoi reads it, with a number beyond an int's range held at its end.
int leadingInteger(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

const char* const kShadingConflict =
    "Both contour shading and large elevation difference triangle shading"
    "\nhave been selected.  Only one of these options can be selected."
    "\nPlease turn one of these options off.";

// A labelled edit box as a row of `form`.
void addField(QFormLayout* form, const char* label, QLineEdit* edit, QWidget* parent) {
    // The label gets parent as its Qt parent, which owns and deletes it; the form row only places
    // it beside the edit box.
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
}

}  // namespace

// Each field copies across except the numbers, which become text, and the three choices, which
// become button positions. automaticRange true gives 0 ("Automatic"), and FullRange gives 1. The
// colour map is cast straight to its position, so its enum values must keep the button order (0
// none, 1 bed elevation, 2 ice thickness), which storeMeshDisplayEntry maps back by number.
MeshDisplayEntry meshDisplayEntry(const MeshDisplayOptions& options, double contourInterval) {
    MeshDisplayEntry entry;
    entry.bedBreaklines = options.bedBreaklines;
    entry.bedContours = options.bedContours;
    entry.mesh = options.mesh;
    entry.meshBreaklines = options.meshBreaklines;
    entry.meshContours = options.meshContours;
    entry.meshNodes = options.meshNodes;
    entry.largeDifferences = options.largeDifferences;
    entry.blackBackground = options.blackBackground;
    entry.greyBoundary = options.greyBoundary;
    entry.contourInterval = twoDecimals(contourInterval);
    entry.rangeMaximum = twoDecimals(options.rangeMaximum);
    entry.rangeMinimum = twoDecimals(options.rangeMinimum);
    entry.range = options.automaticRange ? 0 : 1;
    entry.colourLegend = options.colourLegend;
    entry.axes = options.axes;
    entry.nodeNumbers = options.nodeNumbers;
    entry.fixedNodeRadius = integerText(options.fixedNodeRadius);
    entry.floatingNodeRadius = integerText(options.floatingNodeRadius);
    entry.differenceShading = options.differenceDisplay == Options::DifferenceDisplay::FullRange;
    entry.colourMap = static_cast<int>(options.colourMap);
    entry.badTriangles = options.badTriangles;
    entry.opacityPercent = integerText(opacityPercent(options.opacity));
    return entry;
}

// The opacity is checked first, so when both rules fail only its message shows. That failure names
// kMeshOpacityControl so accept can put the focus there, while the conflict names control 0 and
// focuses nothing. The conflict needs all three conditions at once: Bed Elevation with Above
// threshold, for example, passes. No other number box is checked, so any text in them passes here.
std::optional<FieldFailure> refuseMeshDisplayEntry(const MeshDisplayEntry& entry) {
    const Checked<int> opacity = readInteger(entry.opacityPercent, 0, 100);
    if (!opacity.ok()) return FieldFailure{kMeshOpacityControl, opacity.message};
    // The colour map and the full-range difference shading paint the same
    // triangles; one would hide the other.
    if (entry.colourMap > 0 && entry.largeDifferences && entry.differenceShading == 1)
        return FieldFailure{0, kShadingConflict};
    return std::nullopt;
}

// The range choice is automatic only at position 0, and difference shading is Full range only at
// 1. So a group with no button checked, whose checkedId is -1, is stored as Range and Above
// threshold, and a colour map other than 1 or 2 becomes None. For example, an interval typed as
// "2.5m" is stored as 2.5.
void storeMeshDisplayEntry(const MeshDisplayEntry& entry, MeshDisplayOptions& options,
                           double& contourInterval) {
    options.bedBreaklines = entry.bedBreaklines;
    options.bedContours = entry.bedContours;
    options.mesh = entry.mesh;
    options.meshBreaklines = entry.meshBreaklines;
    options.meshContours = entry.meshContours;
    options.meshNodes = entry.meshNodes;
    options.largeDifferences = entry.largeDifferences;
    options.blackBackground = entry.blackBackground;
    options.greyBoundary = entry.greyBoundary;
    contourInterval = std::atof(entry.contourInterval.c_str());
    options.rangeMaximum = std::atof(entry.rangeMaximum.c_str());
    options.rangeMinimum = std::atof(entry.rangeMinimum.c_str());
    options.automaticRange = entry.range == 0;
    options.colourLegend = entry.colourLegend;
    options.axes = entry.axes;
    options.nodeNumbers = entry.nodeNumbers;
    options.fixedNodeRadius = leadingInteger(entry.fixedNodeRadius);
    options.floatingNodeRadius = leadingInteger(entry.floatingNodeRadius);
    options.differenceDisplay = entry.differenceShading == 1
                                    ? Options::DifferenceDisplay::FullRange
                                    : Options::DifferenceDisplay::AboveThreshold;
    options.colourMap = entry.colourMap == 2   ? Options::ColourMap::IceThickness
                        : entry.colourMap == 1 ? Options::ColourMap::BedElevation
                                               : Options::ColourMap::None;
    options.badTriangles = entry.badTriangles;
    const Checked<int> opacity = readInteger(entry.opacityPercent, 0, 100);
    if (opacity.ok()) options.opacity = storedOpacity(*opacity.value);
}

// The dialog keeps its own copy of entry, and entry() returns it unchanged until an OK passes the
// checks. The widgets are built in three columns (what is drawn, how the bed is shaded, and sizes
// with the rest of the picture) and laid side by side at the end. Each widget and layout ends up
// under this dialog, so Qt deletes them with it.
MeshDisplayOptionsDialog::MeshDisplayOptionsDialog(const MeshDisplayEntry& entry, Prompter& user,
                                                   QWidget* parent)
    : QDialog(parent), entry_(entry), user_(user) {
    setWindowTitle("Display Options");

    // What is drawn.
    bedContours_ = checkBox("Bed contours", entry.bedContours, this);
    bedBreaklines_ = checkBox("Bed breaklines", entry.bedBreaklines, this);
    mesh_ = checkBox("Mesh", entry.mesh, this);
    meshContours_ = checkBox("Mesh contours", entry.meshContours, this);
    meshBreaklines_ = checkBox("Mesh breaklines", entry.meshBreaklines, this);
    meshNodes_ = checkBox("Mesh nodes", entry.meshNodes, this);
    nodeNumbers_ = checkBox("Display node numbers", entry.nodeNumbers, this);
    badTriangles_ = checkBox("QI values", entry.badTriangles, this);
    largeDifferences_ =
        checkBox("Large elevation difference triangles", entry.largeDifferences, this);
    auto* shadingBox = new QGroupBox("Difference Shading", this);
    differenceShading_ =
        radioGroup(shadingBox, {"Above threshold", "Full range"}, entry.differenceShading);
    stacked(shadingBox, differenceShading_);
    auto* shown = new QVBoxLayout;
    // The list order is the column's order from the top.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             bedContours_, bedBreaklines_, mesh_, meshContours_, meshBreaklines_, meshNodes_,
             nodeNumbers_, badTriangles_, largeDifferences_, shadingBox})
        shown->addWidget(widget);
    shown->addStretch();

    // How the bed is shaded.
    auto* colourMapBox = new QGroupBox("Colour Map", this);
    colourMap_ = radioGroup(colourMapBox, {"No Colour Map", "Bed Elevation", "Ice Thickness"},
                            entry.colourMap);
    stacked(colourMapBox, colourMap_);
    auto* rangeBox = new QGroupBox("Colour Range", this);
    range_ = radioGroup(rangeBox, {"Automatic", "Range"}, entry.range);
    // stacked hands back the box's layout, so the Min and Max rows can go beneath the two range
    // buttons.
    QVBoxLayout* rangeLayout = stacked(rangeBox, range_);
    rangeMinimum_ = editBox(entry.rangeMinimum, "rangeMinimum", rangeBox);
    rangeMaximum_ = editBox(entry.rangeMaximum, "rangeMaximum", rangeBox);
    auto* limits = new QFormLayout;
    addField(limits, "Min", rangeMinimum_, rangeBox);
    addField(limits, "Max", rangeMaximum_, rangeBox);
    rangeLayout->addLayout(limits);
    colourLegend_ = checkBox("Colour legend", entry.colourLegend, this);
    opacity_ = editBox(entry.opacityPercent, "opacity", this);
    auto* opacityRow = new QFormLayout;
    addField(opacityRow, "Opaque (%)", opacity_, this);
    auto* shading = new QVBoxLayout;
    shading->addWidget(colourMapBox);
    shading->addWidget(rangeBox);
    shading->addWidget(colourLegend_);
    shading->addLayout(opacityRow);
    shading->addStretch();

    // Sizes and the rest of the picture.
    contourInterval_ = editBox(entry.contourInterval, "contourInterval", this);
    fixedNodeRadius_ = editBox(entry.fixedNodeRadius, "fixedNodeRadius", this);
    floatingNodeRadius_ = editBox(entry.floatingNodeRadius, "floatingNodeRadius", this);
    auto* sizes = new QFormLayout;
    addField(sizes, "Contour Interval", contourInterval_, this);
    addField(sizes, "Fixed node radius", fixedNodeRadius_, this);
    addField(sizes, "Floating node radius", floatingNodeRadius_, this);
    axes_ = checkBox("Axes", entry.axes, this);
    blackBackground_ = checkBox("Make background black", entry.blackBackground, this);
    greyBoundary_ = checkBox("Make boundary grey", entry.greyBoundary, this);
    auto* picture = new QVBoxLayout;
    picture->addLayout(sizes);
    picture->addWidget(axes_);
    picture->addWidget(blackBackground_);
    picture->addWidget(greyBoundary_);
    picture->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accepted reaches the overriding accept below, which checks the entry before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(shown);
    columns->addLayout(shading);
    columns->addLayout(picture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Reads each widget into a fresh entry, texts as typed and groups by checkedId. Nothing is parsed
// here, so the checks see exactly what the user sees.
MeshDisplayEntry MeshDisplayOptionsDialog::entered() const {
    MeshDisplayEntry entry;
    entry.bedBreaklines = bedBreaklines_->isChecked();
    entry.bedContours = bedContours_->isChecked();
    entry.mesh = mesh_->isChecked();
    entry.meshBreaklines = meshBreaklines_->isChecked();
    entry.meshContours = meshContours_->isChecked();
    entry.meshNodes = meshNodes_->isChecked();
    entry.largeDifferences = largeDifferences_->isChecked();
    entry.blackBackground = blackBackground_->isChecked();
    entry.greyBoundary = greyBoundary_->isChecked();
    entry.contourInterval = contourInterval_->text().toStdString();
    entry.rangeMaximum = rangeMaximum_->text().toStdString();
    entry.rangeMinimum = rangeMinimum_->text().toStdString();
    entry.range = range_->checkedId();
    entry.colourLegend = colourLegend_->isChecked();
    entry.axes = axes_->isChecked();
    entry.nodeNumbers = nodeNumbers_->isChecked();
    entry.fixedNodeRadius = fixedNodeRadius_->text().toStdString();
    entry.floatingNodeRadius = floatingNodeRadius_->text().toStdString();
    entry.differenceShading = differenceShading_->checkedId();
    entry.colourMap = colourMap_->checkedId();
    entry.badTriangles = badTriangles_->isChecked();
    entry.opacityPercent = opacity_->text().toStdString();
    return entry;
}

void MeshDisplayOptionsDialog::accept() {
    const MeshDisplayEntry typed = entered();
    // On refusal it returns without QDialog::accept, so exec keeps running and entry_ keeps its
    // last value. Selecting the opacity text lets the next keystroke replace it; only a passing
    // entry is kept before the base accept ends exec with Accepted.
    if (const std::optional<FieldFailure> refusal = refuseMeshDisplayEntry(typed)) {
        user_.message(refusal->message, Buttons::ok, MessageIcon::warning);
        if (refusal->control == kMeshOpacityControl) {
            opacity_->setFocus();
            opacity_->selectAll();
        }
        return;
    }
    entry_ = typed;
    QDialog::accept();
}

}  // namespace vorn::shell
