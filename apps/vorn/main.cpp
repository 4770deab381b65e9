// vorn: the headless command line of the suite.
#include <CLI/CLI.hpp>
#include <map>
#include <string>

#include "TriangulateCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"vorn: TIN tools for river engineering, without the desktop programs"};
    app.require_subcommand(1);

    vorn::cli::TriangulateOptions triangulate;
    CLI::App* tri =
        app.add_subcommand("triangulate", "Delaunay-triangulate survey points (x y z per line)");
    tri->add_option("file", triangulate.input, "point file: x y z per line, '#' starts a comment")
        ->required();
    tri->add_option("-o,--output", triangulate.output, "write the triangulation as a 2DM mesh");
    tri->add_option("--seed", triangulate.seed,
                    "fix the perturbation's random sequence (reproducible diagonals on grids)");
    std::string rule = "mesh";
    tri->add_option("--rule", rule,
                    "perturbation of the mesh generator (mesh), the ice editor (ice) or the bed "
                    "editor (bed)")
        ->transform(CLI::IsMember({"mesh", "ice", "bed"}, CLI::ignore_case))
        ->capture_default_str();
    tri->add_flag("-q,--quiet", triangulate.quiet, "print only the result line and errors");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0
                                : 2;  // help is a success, any other parse failure a usage error
    }

    if (tri->parsed()) {
        const std::map<std::string, vorn::cli::PerturbationRule> rules = {
            {"mesh", vorn::cli::PerturbationRule::mesh},
            {"ice", vorn::cli::PerturbationRule::ice},
            {"bed", vorn::cli::PerturbationRule::bed}};
        triangulate.rule = rules.at(rule);
        return vorn::cli::runTriangulate(triangulate);
    }
    return 0;
}
