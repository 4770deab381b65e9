/*
 * Opens a photograph and finds where it lies on the map. openPhoto sends files that look like
 * TIFFs to the TIFF reader and all others to the image readers, turning their errors into
 * sentences. findPhotoGeoReference prefers a TIFF's GeoTIFF tags and otherwise reads and checks
 * the world file beside the image.
 */
#include "apps/photo/PhotoFiles.h"

#include "platform/geo/GeoTiffUpdate.h"
#include "platform/geo/TiffPhoto.h"
#include "platform/qt/ImagePhoto.h"

namespace vorn {

PhotoOpening openPhoto(const std::string& path) {
    if (looksLikeTiff(path)) {
        TiffPhotoOpening tiff = openTiffPhoto(path);
        // A TIFF reader's error becomes "The photo ... ." and an empty error stays empty.
        return {std::move(tiff.photo), tiff.error.empty() ? "" : "The photo " + tiff.error + "."};
    }
    ImagePhotoOpening image = openImagePhoto(path);
    if (image.photo) return {std::move(image.photo), {}};
    return {nullptr, "The photo " + image.error + "."};
}

PhotoGeoReference findPhotoGeoReference(const std::string& path) {
    PhotoGeoReference found;
    if (looksLikeTiff(path)) {
        if (const std::optional<GeoTiffTags> tags = readGeoTiffTags(path);
            tags && tags->georeferenced()) {
            // Tags with a zero scale are an error; they do not fall back to the world file.
            if (tags->pixelScaleX == 0 || tags->pixelScaleY == 0) {
                found.error = "The GeoTIFF tags of " + path +
                              " give a pixel size of 0: the photo cannot be placed.";
                return found;
            }
            found.geo = tags->georeference();
            found.source = "GeoTIFF tags";
            return found;
        }
    }
    const std::string worldFile = findWorldFile(path);
    if (worldFile.empty()) {
        found.error = path + " has no GeoTIFF tags and no world file beside it (looked for " +
                      worldFileCandidates(path).front() + " and the other usual names).";
        return found;
    }
    const std::optional<WorldFileLines> lines = readWorldFileLines(worldFile);
    if (!lines) {
        found.error = "Cannot read the world file " + worldFile + ".";
        return found;
    }
    // A world file that reads but fails the check is refused, with its path in front of the
    // reason.
    if (const std::optional<std::string> refusal = worldFileRefusal(*lines)) {
        found.error = worldFile + ": " + *refusal;
        return found;
    }
    found.geo = georeferenceOf(*lines);
    found.source = worldFile;
    return found;
}

}  // namespace vorn
