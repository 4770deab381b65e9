#pragma once
// The command line of vorn: every command with its options, parsed into the
// options structs the commands run on. Both programs (vorn and vorn-full)
// parse with it, so help, usage errors and option values are the same in each.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "ContoursCommand.h"
#include "CsvCommand.h"
#include "ExportCommand.h"
#include "ImportCommand.h"
#include "MeshCommand.h"
#include "QualityCommand.h"
#include "RenderCommand.h"
#include "RoughnessCommand.h"
#include "TriangulateCommand.h"

namespace vorn::cli {

struct CommandLine {
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Nothing when a command is to run; else the exit code (0 after help,
    // 2 for a usage error, whose message has been printed).
    std::optional<int> parse(int argc, char** argv);

    CLI::App app{"vorn: TIN tools for river engineering, without the desktop programs"};

    TriangulateOptions triangulate;
    std::string infoFile;
    ContoursOptions contours;
    RenderOptions render;
    MeshOptions meshing;
    QualityOptions quality;
    RoughnessOptions roughness;
    CsvOptions csv;
    ExportOptions exporting;
    ImportOptions importing;

    CLI::App* tri = nullptr;
    CLI::App* info = nullptr;
    CLI::App* cont = nullptr;
    CLI::App* rend = nullptr;
    CLI::App* mesh = nullptr;
    CLI::App* qual = nullptr;
    CLI::App* rough = nullptr;
    CLI::App* csvApp = nullptr;
    CLI::App* exp = nullptr;
    CLI::App* imp = nullptr;
};

// Runs the parsed command when it needs neither Qt nor GDAL (triangulate,
// mesh, quality, roughness, csv); nothing for the others.
std::optional<int> runPlainCommand(const CommandLine& line);

}  // namespace vorn::cli
