#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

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

namespace vorn {

// The six numbers of a world file in their file order: x pixel size, the two
// rotation terms, y pixel size (negative for north-up images), and x and y of
// the centre of the upper-left pixel.
using WorldFileLines = std::array<double, 6>;

// The photo dialog's reading of a world file: line k is the text between the
// (k-1)-th and k-th line feed (the last may lack its line feed), blanks, tabs and
// carriage returns trimmed, its leading number taken ("12.5 m" gives 12.5, text
// that is not a number gives 0); only the first 499 bytes are looked at.
// Nullopt when the file cannot be opened.
std::optional<WorldFileLines> readWorldFileLines(const std::string& path);

// The six lines as the photo dialog writes them: a tab, "%f", CR LF each.
std::string worldFileLinesText(const WorldFileLines& lines);

// The world files an image may have beside it, in the order they are looked
// for: the short form (first and last letter of the extension and "w":
// photo.tif -> photo.tfw, photo.jpg -> photo.jgw, photo.png -> photo.pgw,
// photo.bmp -> photo.bpw, photo.jpeg -> photo.jgw, photo.tiff -> photo.tfw),
// the long form (the extension and "w": photo.tiffw, photo.jpgw), the forms
// from the extension each as it is written and in lower case, the generic
// photo.wld, then the path with its last three characters replaced by "tfw"
// (photo.jpg -> photo.tfw).
std::vector<std::string> worldFileCandidates(const std::string& imagePath);
// The first candidate that exists, else empty.
std::string findWorldFile(const std::string& imagePath);
// Where the photo dialog writes the world file: the one that exists, else the
// first candidate.
std::string worldFileForWriting(const std::string& imagePath);

// Why these lines cannot place an image, or nothing: a pixel size of 0, a
// number that is not finite, or rotation terms that are not 0 (the image is
// drawn axis-parallel, so a rotated one would be misplaced).
std::optional<std::string> worldFileRefusal(const WorldFileLines& lines);

// The georeference of world-file lines: pixel sizes as magnitudes, the origin
// the outer corner of the upper-left pixel, half a pixel up and left of the
// centre that the file gives.
GeoReference georeferenceOf(const WorldFileLines& lines);

}  // namespace vorn
