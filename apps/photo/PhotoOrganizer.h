#pragma once
// The workings of the "Photo Organizer" dialog without its widgets: the values
// it shows, the refresh that fills them from the GeoTIFF tags and the world
// file, its buttons, and what OK hands to the drawing. The dialog shows these
// fields and copies edits back into them before each button's work.
#include <memory>
#include <optional>
#include <string>

#include "platform/Photo.h"
#include "platform/WorldFile.h"

namespace vorn {

class Prompter;

struct PhotoOrganizerFields {
    static constexpr const char* kGeoTiffYes = "Tiff file is georeferenced.";
    static constexpr const char* kGeoTiffNo = "Tiff file is NOT georeferenced.";
    static constexpr const char* kWorldFileYes = "Corresponding world file exists.";
    static constexpr const char* kWorldFileNo = "Corresponding world file dose NOT exist.";

    std::string location;                    // the image path
    std::string geoTiffStatus = kGeoTiffNo;  // status line of the GeoTIFF part
    double pixelScaleX = 0;
    double pixelScaleY = 0;
    double tiePixelX = 0;
    double tiePixelY = 0;
    double tieWorldX = 0;
    double tieWorldY = 0;
    std::string worldFileStatus = kWorldFileNo;
    // X Vector X, X Vector Y, Y Vector X, Y Vector Y, World Ref.Point X and Y:
    // the world file's lines 1 to 6.
    WorldFileLines world{};
    bool useGeoTiff = false;
    bool useWorldFile = false;
};

class PhotoOrganizer {
public:
    // `user` answers the file choices and hears the failures; it must outlive this.
    PhotoOrganizer(std::string location, Prompter& user);

    PhotoOrganizerFields fields;

    // Fills the fields from the world file beside the image (ticking "Use World
    // File information") and from a TIFF's GeoTIFF tags (ticking "Use Geo TIFF
    // information", or with a world file too clearing both for the user to choose).
    void refresh();
    // "Reload...": another TIFF, read at once; its pixels go to the drawing only
    // with OK. False when cancelled or unreadable (told).
    bool reload();
    // "Create or Update World File": the six world-file fields into the world
    // file beside the image, then a refresh. False (told) when it could not be written.
    bool writeWorldFile();
    // "Update TIFF File By World File": a copy of the TIFF with the world file's
    // georeference as GeoTIFF tags, to a file the user names. False when
    // cancelled or refused or failed (told).
    bool updateTiffByWorldFile();

    // What OK hands to the drawing.
    struct Placement {
        std::shared_ptr<const Photo> photo;
        GeoReference geo;
    };
    // OK: the image read and its georeference from the ticked source (the world
    // file wins when both are ticked; with neither, `previous`). Nothing, after
    // telling the user why, when the image cannot be read or the georeference
    // cannot place it; the dialog then stays open and nothing changes.
    std::optional<Placement> confirm(const std::optional<GeoReference>& previous);

    static constexpr const char* kSelectPhotoTitle = "Select a photo file";
    static constexpr const char* kSelectPhotoFilter =
        "TIF Files (*.tif)|*.tif|BMP Files (*.bmp)|*.bmp|GIF Files (*.gif)|*.gif|JPG Files "
        "(*.jpg)|*.jpg|JPEG Files (*.jpeg)|*.jpeg|PNG Files (*.png)|*.png|ICO Files "
        "(*.ico)|*.ico|TIFF Files (*.tiff)|*.tiff|All Files|*.*||";
    static constexpr const char* kReloadTitle = "Select a Tif file";
    static constexpr const char* kReloadFilter = "Tiff Files (*.tif)|*.tif|All Files|*.*||";
    static constexpr const char* kGeoTiffFilter = "Geo Tiff files (*.Tif)|*.TIF|All Files|*.*||";

private:
    std::string trimmedLocation() const;
    std::shared_ptr<const Photo> photoAt(const std::string& path);

    Prompter& user_;
    // The image "Reload..." or OK read last, kept so that OK does not read it twice.
    std::shared_ptr<const Photo> loaded_;
    std::string loadedPath_;
};

}  // namespace vorn
