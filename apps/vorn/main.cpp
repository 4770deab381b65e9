// vorn: the headless command line of the suite. The commands that draw (render,
// Qt) or read and write GIS formats (import, contours, info, export: GDAL) run
// in vorn-full beside it, so that the others start without loading those
// libraries.
#include "CommandLine.h"
#include "FullProgram.h"

int main(int argc, char** argv) {
    vorn::cli::CommandLine line;
    if (const std::optional<int> code = line.parse(argc, argv)) return *code;
    if (const std::optional<int> code = vorn::cli::runPlainCommand(line)) return *code;
    return vorn::cli::runInFullProgram(argv);
}
