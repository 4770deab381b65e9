#pragma once
// "&Export ..." and "Save As &EMF...": the window's picture as a metafile or a
// georeferenced raster image.
#include <string>

#include "render/ExportLayout.h"

namespace vorn::shell {

class EditorWindow;
class MainFrame;
class MeshWindow;

// The editors: "&Export ..." (in the bed editor once a file was opened) and
// the bed editor's "Save As &EMF...", cropping to the plot and its annotation.
void bindExportCommands(EditorWindow& window);
// The mesh generator: "&Export ...", cropping to the plot; its "Save As
// &EMF..." entry has nothing behind it.
void bindExportCommands(MeshWindow& window);

// The texts of the file dialogs.
inline constexpr const char* kExportTitle = "Select a image file";
inline constexpr const char* kExportDefaultName = "Screen dump image";
inline constexpr const char* kExportFilter =
    "Enhanced Windows Metafile (*.emf)|*.emf|TIF Files (*.tif)|*.tif|JPG Files (*.jpg)|*.jpg||";
inline constexpr const char* kMetafileDefaultName = "image.emf";
inline constexpr const char* kMetafileFilter =
    "Enhanced Windows Metafile (*.emf)|*.emf|All Files|*.*||";

// "&Export ...": asks for the file; a metafile (or another vector format) is
// drawn at the window's size, any other file asks "Set properties of image"
// and is drawn at the size chosen there. A failed export is reported. `crs`
// (WKT, empty for none) goes into the GeoTIFF keys and a .prj beside the world file.
void exportPicture(MainFrame& window, const CropAnnotation& crop, const std::string& crs);
// "Save As &EMF...": asks for the file and draws the metafile at the window's size.
void saveAsMetafile(MainFrame& window);

}  // namespace vorn::shell
