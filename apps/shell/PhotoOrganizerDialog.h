#pragma once
// The "Photo Organizer": the georeference of a photograph from its GeoTIFF tags
// and from the world file beside it, the choice between them, and the two
// writers. Its workings are PhotoOrganizer's; this is the widgets over them.
// Edit boxes, check boxes, buttons and status lines carry object names by
// which tests find them.
#include <QDialog>
#include <array>
#include <optional>

#include "apps/photo/PhotoOrganizer.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vorn::shell {

class PhotoOrganizerDialog : public QDialog {
    Q_OBJECT

public:
    // `user` answers the file choices and hears the failures; `previous` is the
    // georeference in use, which OK keeps when neither source is ticked.
    PhotoOrganizerDialog(const std::string& location, Prompter& user,
                         std::optional<GeoReference> previous, QWidget* parent = nullptr);

    // After OK: the photograph and where it goes.
    const std::optional<PhotoOrganizer::Placement>& placement() const { return placement_; }
    PhotoOrganizer& organizer() { return organizer_; }

    void accept() override;

    // The dialog's numbers are shown with 15 significant digits.
    static QString number(double value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFields();
    void takeFields();
    void reload();
    void writeWorldFile();
    void updateTiff();

    PhotoOrganizer organizer_;
    std::optional<GeoReference> previous_;
    std::optional<PhotoOrganizer::Placement> placement_;
    QLineEdit* location_;
    QLabel* geoTiffStatus_;
    QLabel* worldFileStatus_;
    std::array<QLineEdit*, 6> geoTiff_{};  // scales, tie point pixel x y, world x y
    std::array<QLineEdit*, 6> world_{};    // the world file's lines 1 to 6
    QCheckBox* useGeoTiff_;
    QCheckBox* useWorldFile_;
};

}  // namespace vorn::shell
