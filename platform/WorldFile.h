#pragma once
#include <optional>
#include <string>

namespace vorn {

// Places an axis-parallel raster image in world coordinates.
struct GeoReference {
    double pixelSizeX = 0;  // world units per pixel
    double pixelSizeY = 0;
    double originX = 0;  // world position of the image's upper-left corner
    double originY = 0;
};

// The six lines of a world file: pixel size x, the two rotation terms (0),
// -pixel size y (rows run south), origin x, origin y; each line a tab, the
// number in "%f" and a line feed.
std::string worldFileText(const GeoReference& geo);

// The world file beside an image: the image path with its last three characters
// replaced by "tfw" (map.jpg -> map.tfw, map.tiff -> map.ttfw); a path shorter
// than that gets ".tfw" appended.
std::string worldFilePath(const std::string& imagePath);

// Writes the world file of `imagePath` whole or not at all. Empty on success,
// else why it could not be written.
std::string writeWorldFile(const std::string& imagePath, const GeoReference& geo);

// The georeference in a world file: its first six numbers, which may be separated by
// any blanks, tabs and line ends. Pixel sizes come back as magnitudes (a world file
// stores y negative) and the rotation terms are not used. Nullopt when the file
// cannot be read or its first six words are not all finite numbers.
std::optional<GeoReference> readWorldFile(const std::string& path);

}  // namespace vorn
