/*
 * Backs the Photo Organizer dialog. refresh fills the public fields from the world file and the
 * GeoTIFF tags of the trimmed location; the buttons act on those fields and refresh again after
 * writing; confirm turns the ticked source into a placement. The last photo read is cached by
 * path, so a reload followed by OK reads the file once. Each failure is reported through the
 * prompter, and the method gives false or nothing.
 */
#include "apps/photo/PhotoOrganizer.h"

#include "apps/photo/PhotoFiles.h"
#include "model/SafeFile.h"
#include "platform/Prompter.h"
#include "platform/geo/GeoTiffUpdate.h"
#include "platform/geo/TiffPhoto.h"

namespace vorn {

namespace {

// Strips spaces, tabs and line ends from both ends, and all-blank text gives an empty string: "
// a.tif\n" has its first kept character at 2 and its last at 6, so 5 characters, "a.tif".
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

PhotoOrganizer::PhotoOrganizer(std::string location, Prompter& user) : user_(user) {
    fields.location = std::move(location);
}

// Trimmed on every use, so the field itself stays as typed.
std::string PhotoOrganizer::trimmedLocation() const { return trimmed(fields.location); }

void PhotoOrganizer::refresh() {
    const std::string path = trimmedLocation();
    // A world file that is found and reads ticks its source and replaces the six fields; otherwise
    // only the status line changes, and the old fields and tick stay.
    const std::string worldFile = findWorldFile(path);
    const std::optional<WorldFileLines> lines =
        worldFile.empty() ? std::nullopt : readWorldFileLines(worldFile);
    if (lines) {
        fields.worldFileStatus = PhotoOrganizerFields::kWorldFileYes;
        fields.world = *lines;
        fields.useWorldFile = true;
    } else {
        fields.worldFileStatus = PhotoOrganizerFields::kWorldFileNo;
    }
    // Any TIFF, whatever its extension; a file that does not open as one
    // leaves the GeoTIFF part as it was.
    if (!looksLikeTiff(path)) return;
    // Unreadable tags leave the GeoTIFF status and values as they were.
    const std::optional<GeoTiffTags> tags = readGeoTiffTags(path);
    if (!tags) return;
    // The values are copied even when the tags do not georeference the image.
    fields.pixelScaleX = tags->pixelScaleX;
    fields.pixelScaleY = tags->pixelScaleY;
    fields.tiePixelX = tags->tiePixelX;
    fields.tiePixelY = tags->tiePixelY;
    fields.tieWorldX = tags->tieWorldX;
    fields.tieWorldY = tags->tieWorldY;
    if (tags->georeferenced()) {
        fields.geoTiffStatus = PhotoOrganizerFields::kGeoTiffYes;
        // Both sources: neither is ticked, and the user chooses.
        if (fields.useWorldFile)
            fields.useWorldFile = false;
        else
            fields.useGeoTiff = true;
    } else {
        fields.geoTiffStatus = PhotoOrganizerFields::kGeoTiffNo;
    }
}

std::shared_ptr<const Photo> PhotoOrganizer::photoAt(const std::string& path) {
    // The cache matches the exact path string; a failed open leaves the earlier photo cached.
    if (loaded_ && loadedPath_ == path) return loaded_;
    PhotoOpening opening = openPhoto(path);
    if (!opening.photo) {
        user_.message(opening.error, Buttons::ok, MessageIcon::warning);
        return nullptr;
    }
    loaded_ = std::move(opening.photo);
    loadedPath_ = path;
    return loaded_;
}

bool PhotoOrganizer::reload() {
    const std::optional<std::string> chosen =
        user_.openFile({kReloadFilter, "", kReloadTitle, trimmedLocation()});
    if (!chosen) return false;
    // The photo is read before the location changes, so an unreadable choice leaves every field as
    // it was.
    if (!photoAt(*chosen)) return false;
    fields.location = *chosen;
    // The ticks were the last image's; the new one's sources tick them afresh.
    fields.useGeoTiff = fields.useWorldFile = false;
    refresh();
    return true;
}

bool PhotoOrganizer::writeWorldFile() {
    const std::string path = trimmedLocation();
    if (path.empty()) {
        user_.message("There is no image to write a world file for.", Buttons::ok,
                      MessageIcon::warning);
        return false;
    }
    const std::string worldFile = worldFileForWriting(path);
    // The six fields as they stand in the dialog are written, not the file's earlier contents.
    const std::string error = writeWholeFile(worldFile, worldFileLinesText(fields.world));
    if (!error.empty()) {
        user_.message("The world file " + worldFile + " could not be written: " + error,
                      Buttons::ok, MessageIcon::error);
        return false;
    }
    // The refresh rereads the file just written, so its status reads yes and its tick is set.
    refresh();
    return true;
}

bool PhotoOrganizer::updateTiffByWorldFile() {
    const std::string source = trimmedLocation();
    if (source.empty()) return false;
    // The target is asked for before the source is checked, so a source that is not a TIFF is
    // reported only after a target is named.
    const std::optional<std::string> target = user_.saveFile({kGeoTiffFilter, ".tif", "", ""});
    if (!target) return false;
    if (!looksLikeTiff(source)) {
        user_.message("Source TIFF's path is not valid !\n" + source + " is not a TIFF file.",
                      Buttons::ok, MessageIcon::warning);
        return false;
    }
    // The world file on disk is used, not the dialog's six fields: unsaved edits there do not
    // reach the copy.
    const std::string worldFile = findWorldFile(source);
    const std::optional<WorldFileLines> lines =
        worldFile.empty() ? std::nullopt : readWorldFileLines(worldFile);
    if (!lines) {
        user_.message("There is no world file beside " + source +
                          ": create it with \"Create or Update World File\" first.",
                      Buttons::ok, MessageIcon::warning);
        return false;
    }
    if (const std::optional<std::string> refusal = worldFileRefusal(*lines)) {
        user_.message(*refusal, Buttons::ok, MessageIcon::warning);
        return false;
    }
    const std::string error =
        copyTiffWithGeoReference(source, trimmed(*target), georeferenceOf(*lines));
    if (!error.empty()) {
        user_.message("The GeoTIFF was not made: " + error, Buttons::ok, MessageIcon::error);
        return false;
    }
    // The location is unchanged, so this rereads the source, not the new copy.
    refresh();
    return true;
}

std::optional<PhotoOrganizer::Placement> PhotoOrganizer::confirm(
    const std::optional<GeoReference>& previous) {
    const std::string path = trimmedLocation();
    GeoReference geo;
    // The world file wins when both are ticked; its fields are checked as edited.
    if (fields.useWorldFile) {
        if (const std::optional<std::string> refusal = worldFileRefusal(fields.world)) {
            user_.message(*refusal, Buttons::ok, MessageIcon::warning);
            return std::nullopt;
        }
        geo = georeferenceOf(fields.world);
    } else if (fields.useGeoTiff) {
        GeoTiffTags tags;
        tags.pixelScaleX = fields.pixelScaleX;
        tags.pixelScaleY = fields.pixelScaleY;
        tags.tiePixelX = fields.tiePixelX;
        tags.tiePixelY = fields.tiePixelY;
        tags.tieWorldX = fields.tieWorldX;
        tags.tieWorldY = fields.tieWorldY;
        // A zero scale cannot place the photo.
        if (tags.pixelScaleX == 0 || tags.pixelScaleY == 0) {
            user_.message("The GeoTIFF pixel scale is 0: the photo cannot be placed.", Buttons::ok,
                          MessageIcon::warning);
            return std::nullopt;
        }
        geo = tags.georeference();
    } else if (previous) {
        geo = *previous;
    } else {
        user_.message(
            "Tick \"Use Geo TIFF information\" or \"Use World File information\": the photo "
            "has no place yet.",
            Buttons::ok, MessageIcon::warning);
        return std::nullopt;
    }
    // The image is read only after the georeference is accepted; after a reload it comes from the
    // cache.
    std::shared_ptr<const Photo> photo = photoAt(path);
    if (!photo) return std::nullopt;
    return Placement{std::move(photo), geo};
}

}  // namespace vorn
