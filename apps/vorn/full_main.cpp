// vorn-full: the whole vorn command line, with the commands that need Qt
// (render) and GDAL (import, contours, info, export). vorn hands these over
// to it with the same arguments.
#include "CommandLine.h"
#include "InfoCommand.h"

int main(int argc, char** argv) {
    vorn::cli::CommandLine line;
    if (const std::optional<int> code = line.parse(argc, argv)) return *code;
    if (const std::optional<int> code = vorn::cli::runPlainCommand(line)) return *code;
    if (line.info->parsed()) return vorn::cli::runInfo(line.infoFile);
    if (line.cont->parsed()) return vorn::cli::runContours(line.contours);
    if (line.rend->parsed()) return vorn::cli::runRender(line.render);
    if (line.exp->parsed()) return vorn::cli::runExport(line.exporting);
    if (line.imp->parsed()) return vorn::cli::runImport(line.importing);
    return 0;
}
