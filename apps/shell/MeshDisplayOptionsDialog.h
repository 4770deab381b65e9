#pragma once
// The mesh generator's Display Options dialog: what the view shows (contours,
// breaklines, mesh, nodes, colour map, large elevation difference and bad
// triangles, legend, axes), the colour range, node sizes, opacity and the
// document's contour interval.
#include <QDialog>
#include <optional>
#include <string>

#include "editors/ValueChecks.h"
#include "render/MeshScene.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

// The dialog's fields as it shows them: the switches as ticks, the radio
// groups by position, the numbers as the texts of their boxes.
struct MeshDisplayEntry {
    bool bedBreaklines = false;
    bool bedContours = false;
    bool mesh = false;
    bool meshBreaklines = false;
    bool meshContours = false;
    bool meshNodes = false;
    bool largeDifferences = false;
    bool blackBackground = false;
    bool greyBoundary = false;
    std::string contourInterval;
    std::string rangeMaximum;
    std::string rangeMinimum;
    int range = 0;  // 0 "Automatic", 1 "Range"
    bool colourLegend = false;
    bool axes = false;
    bool nodeNumbers = false;
    std::string fixedNodeRadius;
    std::string floatingNodeRadius;
    int differenceShading = 0;  // 0 "Above threshold", 1 "Full range"
    int colourMap = 0;          // 0 none, 1 bed elevation, 2 ice thickness
    bool badTriangles = false;  // "QI values"
    std::string opacityPercent;
    bool operator==(const MeshDisplayEntry&) const = default;
};

// The control that takes the focus when the opacity is refused.
inline constexpr int kMeshOpacityControl = 1028;

// The view's switches and the document's contour interval as the dialog shows
// them: interval, Min and Max with two decimals, the radii as integers, the
// opacity in per cent (rounded down).
MeshDisplayEntry meshDisplayEntry(const MeshDisplayOptions& options, double contourInterval);

// Why OK does not close the dialog: an opacity that is not an integer from 0 to
// 100 (its field is named), or a colour map shaded together with the large
// elevation difference triangles over their full range (no field named).
std::optional<FieldFailure> refuseMeshDisplayEntry(const MeshDisplayEntry& entry);

// Copies an accepted entry back. The number boxes are read as the C library
// reads them: a text that is not a number gives 0, trailing text is ignored.
// The opacity is stored as per cent x 255 / 100 (rounded down); an opacity that
// was not accepted leaves the stored one.
void storeMeshDisplayEntry(const MeshDisplayEntry& entry, MeshDisplayOptions& options,
                           double& contourInterval);

class MeshDisplayOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // A refusal is reported through `user`, which must outlive the dialog.
    MeshDisplayOptionsDialog(const MeshDisplayEntry& entry, Prompter& user,
                             QWidget* parent = nullptr);

    // The entry confirmed by OK; the one given while the dialog was not confirmed.
    const MeshDisplayEntry& entry() const { return entry_; }

    // OK: a refused opacity is reported and takes the focus, a refused
    // combination is reported; either way the dialog stays open.
    void accept() override;

private:
    MeshDisplayEntry entered() const;

    MeshDisplayEntry entry_;
    Prompter& user_;
    QCheckBox* bedBreaklines_;
    QCheckBox* bedContours_;
    QCheckBox* mesh_;
    QCheckBox* meshBreaklines_;
    QCheckBox* meshContours_;
    QCheckBox* meshNodes_;
    QCheckBox* largeDifferences_;
    QCheckBox* blackBackground_;
    QCheckBox* greyBoundary_;
    QCheckBox* colourLegend_;
    QCheckBox* axes_;
    QCheckBox* nodeNumbers_;
    QCheckBox* badTriangles_;
    QButtonGroup* range_;
    QButtonGroup* differenceShading_;
    QButtonGroup* colourMap_;
    QLineEdit* contourInterval_;
    QLineEdit* rangeMinimum_;
    QLineEdit* rangeMaximum_;
    QLineEdit* fixedNodeRadius_;
    QLineEdit* floatingNodeRadius_;
    QLineEdit* opacity_;
};

}  // namespace vorn::shell
