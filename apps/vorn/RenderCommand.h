#pragma once
#include <string>
#include <vector>

namespace vorn::cli {

struct RenderOptions {
    std::string input;              // ".bed" (bed editor) or ".ice" (ice editor); with --mesh a bed
    std::string output;             // .png, .tif/.tiff, .jpg/.jpeg, .bmp, .svg, .pdf or .emf
    std::string mesh;               // ".msh" or ".mvl": the mesh generator's view over the bed
    std::string ice;                // the mesh generator's ice file (for its ice thickness map)
    std::string size = "1200x900";  // image pixels
    std::string window;             // the window the picture is composed for; empty: the image size
    std::vector<std::string> layers;  // switch names, "-name" to switch one off
    std::string colour;               // editors: 1 or 2; mesh generator: bed or ice
    std::string range;                // MIN,MAX: a user colour range
    int opacity = 60;                 // per cent
    std::string contours;             // editors: PARAM,INTERVAL; mesh generator: INTERVAL
    std::string title;
    std::string background;  // a photo drawn under the scene
    bool worldFile = false;
    bool geoTiff = false;
    bool quiet = false;
};

// `vorn render`: draws what the matching program shows for the file with the
// given switches and writes it as an image, a vector drawing or a metafile.
// Returns the process exit code: 0 success, 1 unreadable input or failed
// write, 2 bad options.
int runRender(const RenderOptions& options);

}  // namespace vorn::cli
