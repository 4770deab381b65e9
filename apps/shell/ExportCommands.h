#pragma once
// "&Export ..." and "Save As &EMF...": the window's picture as a metafile or a
// georeferenced raster image.
namespace vorn::shell {

class MainFrame;

void bindExportCommands(MainFrame& window);

}  // namespace vorn::shell
