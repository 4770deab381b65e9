#pragma once
#include <memory>
#include <string>

#include "platform/Photo.h"
#include "platform/WorldFile.h"

namespace vorn {

// A photograph file opened, or why it could not be.
struct PhotoOpening {
    std::shared_ptr<const Photo> photo;
    std::string error;  // a whole sentence; set when photo is null
};

// Opens a TIFF (found by its first bytes, whatever its extension) through
// libtiff, and JPEG, PNG, BMP, GIF and the toolkit's other formats through its
// readers. Needs a QGuiApplication for the latter.
PhotoOpening openPhoto(const std::string& path);

// Where a photograph goes, found as the command line finds it: from its GeoTIFF
// tags when it is a TIFF that has them, else from the world file beside it.
struct PhotoGeoReference {
    GeoReference geo;
    std::string source;  // "GeoTIFF tags" or the world file's path
    std::string error;   // a whole sentence when no usable georeference was found
};
PhotoGeoReference findPhotoGeoReference(const std::string& path);

}  // namespace vorn
